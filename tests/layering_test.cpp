// The layers include only downwards: engine/ knows neither the vehicle package nor the game, and
// platform/ never the game. The game hands its settings down instead. Read from the sources, so a
// stray include fails here rather than at the next port of a layer on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The quoted includes of every source file under a folder of the source tree: "file:line: include".
std::vector<std::string> includes_under(const std::string& folder, const std::string& of) {
    const fs::path root = fs::path(DRIVESIM_ASSETS_DIR).parent_path() / folder;
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl")) continue;
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::size_t hash = line.find_first_not_of(" \t");
            if (hash == std::string::npos || line[hash] != '#') continue;
            const std::size_t inc = line.find("include", hash);
            const std::size_t quote = line.find('"', inc == std::string::npos ? line.size() : inc);
            if (inc == std::string::npos || quote == std::string::npos) continue;
            if (line.compare(quote + 1, of.size(), of) == 0)
                found.push_back(fs::relative(e.path(), root.parent_path()).string() + ":" + std::to_string(n) + ": " + line);
        }
    }
    return found;
}

TEST(Layering, NoLayerIncludesALayerAboveIt) {
    struct rule {
        const char* folder;
        const char* forbidden;
    };
    for (const rule& r : {rule{"engine", "game/"}, rule{"engine", "platform/"}, rule{"platform", "game/"}}) {
        SCOPED_TRACE(std::string(r.folder) + "/ including " + r.forbidden);
        ASSERT_TRUE(fs::is_directory(fs::path(DRIVESIM_ASSETS_DIR).parent_path() / r.folder));
        for (const std::string& hit : includes_under(r.folder, r.forbidden)) ADD_FAILURE() << hit;
    }
}

}  // namespace
