#pragma once
// The people waiting at a bus stop, seen: as many figures of its group as the stop's waiting
// passengers, standing at the shelter; once the stop starts boarding (its door open, the bus in
// the stop) each walks to the bus's front door, swinging its legs and arms, and steps in (goes
// from sight) when it gets there. Those who got off there (the bus's count on board fell short of
// the group's) step out of the door and walk off along the pavement, then go from sight. A
// refilled stop shows its figures back at the shelter. Only the look: who boards or gets off,
// when and what they pay is LoadPessenger's and GetPassangers' business.
//
// What a bus level holds for it: on BusStopN, PassengerFigures with stop "BusStopN", group
// "BusStopN/Group" and leaving "BusStopN/Leaving" (figures hidden until they get off); each child
// of the two a figure with limbs "LegL", "LegR", "ArmL", "ArmR".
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
    engine::game_object* leaving = nullptr;
    static constexpr float walk_off = 14;  // m along the pavement those getting off walk before going

    void on_first_frame() override;
    void on_update() override;

    // Figures in sight now, and how many of them are walking to the door.
    int shown() const;
    int walking() const { return walking_; }
    int getting_off() const { return gettingOff_; }
    // Where the driven vehicle's front door is: its right side, a little behind its nose.
    static bool door_of_driven_vehicle(engine::vec3& door);

private:
    void reset();
    void get_off(int count, engine::vec3 door);
    void walk_leavers(float dt);
    int on_board() const;

    struct figure {
        engine::game_object* object = nullptr;
        engine::vec3 home{};
        engine::quat home_rotation{};
        float walked = 0;
    };
    struct leaver {
        engine::game_object* object = nullptr;
        engine::vec3 target{};
        int leg = 0;  // 0: from the door to the pavement, 1: along it
        float walked = 0;
    };
    std::vector<figure> figures_;
    std::vector<leaver> leavers_;
    int onBoardBefore_ = 0;
    engine::vec3 lastDoor_{};
    int gettingOff_ = 0;
    bool boarding_ = false;  // the stop is boarding and its group still in sight
    bool served_ = false;    // boarded; nothing more until the stop refills
    int shownFor_ = -1;  // the group size the figures were last laid out for
    int walking_ = 0;
};

}  // namespace game
