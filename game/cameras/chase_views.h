#pragma once
// The camera-view button of the level HUD: cycles the vehicle package's camera switcher through
// four views of the chase camera it sits beside (TruckCam on the same rig object):
//   0 chase        TPS with the scene's framing
//   1 near chase   TPS, closer and lower
//   2 bonnet       FPS (rotation only), the rig held above the vehicle's nose
//   3 top          TOP, from a height that keeps the streets round the vehicle in view
// The switcher's index is shared by the run; the HUD puts it back to 0 when a level is left, so
// each level starts in the chase view. The mode changes only through TruckCam's ChangeCamera.
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class TruckCam;

class ChaseViews final : public engine::component {
public:
    static constexpr int view_count = 4;
    static constexpr float near_scale = 0.55f;  // near chase: this much of the scene's distance and height
    static constexpr float top_distance = 45;   // metres from the vehicle in the top view

    TruckCam* rig = nullptr;  // unset: the TruckCam on this object

    void on_first_frame() override;
    void on_late_update() override;

    // The next view, after the top one the chase view again.
    void NextView();
    // The switcher's view now (an index out of 0..3 reads as the chase view).
    int view() const;
    static std::string view_name(int view);

private:
    void apply(int view);
    void hold_at_bonnet();

    bool framed_ = false;
    float distance_ = 0, height_ = 0, topDistance_ = 0;
    engine::vec3 offset_{};
    int applied_ = -1;
};

}  // namespace game
