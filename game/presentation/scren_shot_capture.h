#pragma once
// The screenshot key: P saves the window's picture as ScrenShot<n>.png in the game's data
// directory. n is the lowest number at or above this scene's own count whose file is not there
// and was not asked for before in this run, so no press ever overwrites an earlier shot (the
// count starts at 0 in every scene).
#include <string>

#include "engine/component.h"

namespace game {

class ScrenShotCapture final : public engine::component {
public:
    int superSize = 1;  // resolution multiplier; the window's renderer writes its own size
    int _shotIndex = 0;

    void on_update() override;

    // The file the next press writes, and takes the number; "" without a data directory.
    std::string next_file();
};

}  // namespace game
