#pragma once
// The people waiting at a bus stop, seen: as many figures of its group as the stop's waiting
// passengers, standing at the shelter; once the stop starts boarding (its door open, the bus in
// the stop) each walks to the bus's front door, swinging its legs and arms, and steps in (goes
// from sight) when it gets there. A refilled stop shows its figures back at the shelter. Only
// the look: who boards, when and what they pay is LoadPessenger's and GetPassangers' business.
//
// What a bus level holds for it: on BusStopN, PassengerFigures with stop "BusStopN" and group
// "BusStopN/Group"; each child of the group a figure with limbs "LegL", "LegR", "ArmL", "ArmR".
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class LoadPessenger;

class PassengerFigures final : public engine::component {
public:
    static constexpr float walk_speed = 1.8f;  // m/s, a brisk walk to the door
    static constexpr float at_door = 0.5f;     // m from the door that counts as stepping in

    LoadPessenger* stop = nullptr;
    engine::game_object* group = nullptr;

    void on_first_frame() override;
    void on_update() override;

    // Figures in sight now, and how many of them are walking to the door.
    int shown() const;
    int walking() const { return walking_; }
    // Where the driven vehicle's front door is: its right side, a little behind its nose.
    static bool door_of_driven_vehicle(engine::vec3& door);

private:
    void reset();

    struct figure {
        engine::game_object* object = nullptr;
        engine::vec3 home{};
        engine::quat home_rotation{};
        float walked = 0;
    };
    std::vector<figure> figures_;
    bool boarding_ = false;
    int shownFor_ = -1;  // the group size the figures were last laid out for
    int walking_ = 0;
};

}  // namespace game
