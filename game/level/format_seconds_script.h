#pragma once
// Turns a time in seconds into "mm:ss.hh" text; the menu's level list finds it on its own object.
#include <string>

#include "engine/component.h"

namespace game {

// minutes:seconds.hundredths, each at least two digits; the hundredths are truncated.
std::string FormatSeconds(float elapsed);

class FormatSecondsScript final : public engine::component {
public:
    std::string FormatSeconds(float elapsed) const { return game::FormatSeconds(elapsed); }
};

}  // namespace game
