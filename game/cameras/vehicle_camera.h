#pragma once
// The race scene's camera: a smoothed chase view of the player's race car, the car's fixed view
// points, and a far roadside view from a spot six route nodes ahead. CameraSwitch (a control)
// steps chase -> view 0 .. view n-1 -> roadside -> chase; after the finish it stays roadside.
//
// Sits on the scene's main camera object. target may stay empty: it becomes the object of
// AIControl.CurrentVehicle, the player's race car, once that exists. An empty cameraSwitchView
// becomes that car's view points (a car made at run time carries its own).
#include <cstdint>
#include <random>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class camera;
class game_object;
}  // namespace engine
namespace platform {
class race_vehicle;
}

namespace game {

class VehicleCamera final : public engine::component {
public:
    static inline VehicleCamera* manage = nullptr;
    float smooth = 0.3f;
    float distance = 5;
    float height = 1;
    float angle = 20;
    std::uint32_t lineOfSightMask = 0;
    engine::game_object* target = nullptr;
    std::vector<engine::game_object*> cameraSwitchView;
    bool farCameraView = false;
    engine::vec3 farCameraPosition{};
    engine::vec3 velocity{};
    float Xsmooth = 0;
    float farDistance = 0;
    float zAngleAmount = 0;
    float timeScale = 0;
    float currentDistance = 0;
    int Switch = -1;

    ~VehicleCamera() override;
    void on_created() override;
    void on_first_frame() override;
    void on_late_update() override;
    void on_destroy() override;

    void CameraSwitch();
    float AccelerationAngle();
    float AdjustLineOfSight(engine::vec3 from, engine::vec3 direction);

    // The lens flare strength of the current view (0.3 chase and fixed, 0 roadside).
    float flare() const { return flare_; }

private:
    // The node `steps` nodes after from along nextNode, or the last one reached.
    engine::game_object* node_ahead(engine::game_object* from, int steps) const;
    engine::vec3 spot_near(engine::game_object* node, float up_min, float up_max);
    int view_points() const;
    platform::race_vehicle* vehicle() const;

    engine::camera* camera_ = nullptr;
    float flare_ = 0.3f;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
