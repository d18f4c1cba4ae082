#pragma once
// The bus's passenger sensor: on entering a stop it shows the entry alert and draws how many of
// those on board will get off there (never all of them); while it stands in the stop with the
// door open it starts boarding once, and 3 s of game time later the stop's group boards, pays
// 20 each into "GameScore" and the stop empties, whether or not the bus is still there or the
// door still open.
//
// What a bus level holds for it: on the vehicle template the level creates the bus from, the
// child tagged "Body" (the same one fuel points look for: a non-trigger collider on a kinematic
// Rigidbody of its own, which static stop triggers see) carries GetPassangers with openKapı
// naming the template's root (its OpenKapı). Left unset, the door is looked for on the sensor's
// object and its parents. Stops: load_pessenger.h; the HUD's part: passangers_ui.h.
#include <deque>
#include <random>

#include "engine/component.h"

namespace engine {
class collider;
}

namespace game {

class LoadPessenger;
class OpenKapı;
class PassangersUI;

class GetPassangers final : public engine::component {
public:
    static constexpr float boarding_delay = 3;
    static constexpr int fare = 20;

    // Scene settings, in declaration order.
    OpenKapı* openKapı = nullptr;
    LoadPessenger* loadPassenger = nullptr;  // the stop stood in, taken on every step inside it
    PassangersUI* pasUI = nullptr;           // found by type on the first frame

    void on_first_frame() override;
    void on_trigger_enter(engine::collider& other) override;
    void on_trigger_stay(engine::collider& other) override;
    void on_trigger_leave(engine::collider& other) override;

    // Boarding at the stop whose boarding started 3 s before.
    void getpass();

    // Read-only views.
    int leaving() const { return a; }
    int boardings_waiting() const { return static_cast<int>(pending_.size()); }
    // The stop whose zone the bus is in now, where opening the door boards: what the HUD's
    // prompts go by, so they appear exactly where boarding works. Null outside every stop.
    const LoadPessenger* standing_in() const { return inside_; }

private:
    struct boarding {
        LoadPessenger* stop;
        int leaving;
    };
    int on_board() const;
    bool stop_still_there(const LoadPessenger* stop) const;

    int a = 0;
    // Each started boarding keeps its own stop, so a second stop reached within the 3 s can't
    // take the first one's place (the first would then stay served and never refill).
    std::deque<boarding> pending_;
    bool warnedNoDoor_ = false;
    const LoadPessenger* inside_ = nullptr;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
