#pragma once
// Gives a display vehicle one random part per category on its first frame; nothing is read or
// stored, so every start draws anew.
//
// Scene layout as for TuningLoader (tuning_loader.h): part objects as children of the vehicle,
// e.g. "Parts/FrontBumper/0".."/k", and per wheel set "Parts/Wheels/i/FR", "/RR", "/FL", "/RL"
// (and the extra axles' slots where it has them). Every list needs at least one part; an empty
// one is skipped with a log line.
#include <random>
#include <string_view>

#include "engine/component.h"
#include "game/garage/display_tuning.h"

namespace game {

// CarNumber is not used here.
class RandomTuning final : public engine::component, public display_tuning::shown_tuning {
public:
    void on_first_frame() override;

private:
    int draw(std::size_t parts, std::string_view list);
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
