#pragma once
// The level's vehicle spawner: creates the player's showroom vehicle on the first frame, at the
// start point or 2 units above the pose saved when the game was last left, and saves that pose
// on quit and when the HUD pauses. Also holds the route's first node and start point for the
// route follower and the cameras.
#include <vector>

#include "engine/component.h"
#include "engine/scene.h"

namespace platform {
class race_vehicle;
}

namespace game {

class AIControl final : public engine::component {
public:
    // Read by the race vehicle controller and its race HUD: on-screen and tilt controls only
    // for Mobile.
    enum class ControlMode { Simple = 1, Mobile = 2 };

    // The instance of the running scene; null once its scene is gone.
    static inline AIControl* manage = nullptr;
    // The player's race vehicle: taken from the created vehicle when it carries one.
    static inline platform::race_vehicle* CurrentVehicle = nullptr;
    ControlMode controlMode = ControlMode::Simple;
    engine::game_object* firstAINode = nullptr;
    engine::game_object* startPoint = nullptr;
    std::vector<engine::object_template> CarsPrefabs;  // one per showroom vehicle, in showroom order
    std::vector<float> values = std::vector<float>(pose_slots, 0.0f);  // position x y z, rotation x y z w, extras
    engine::game_object* InstantiatedCar = nullptr;

    ~AIControl() override;

    void on_created() override;
    void on_first_frame() override;
    void on_application_quit() override;
    void on_destroy() override;

    void SaveData();
    void LoadData();

    static constexpr int pose_slots = 7;
    // The build index whose scene neither restores nor saves the pose on its own.
    static constexpr int unsaved_scene = 3;

private:
    void ensure_pose_slots();
    bool in_unsaved_scene() const;
    const engine::object_template* chosen_template() const;
};

}  // namespace game
