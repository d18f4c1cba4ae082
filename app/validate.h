#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace app {
// Loads each scene (the build list's when files is empty) and reports every problem.
// Returns 0 when all load cleanly, 1 otherwise.
int validate_scenes(const std::string& assets_dir, const std::vector<std::string>& files, std::ostream& out,
                    std::ostream& err);
}  // namespace app
