#pragma once
// The light of a "Stop" zone: traffic cars inside the zone halt while it is red. With both phase
// lengths above zero it cycles red and green by itself on game time, starting from `red`.
#include "engine/component.h"

namespace platform {

class traffic_light final : public engine::component {
public:
    bool red = false;
    float red_seconds = 0;
    float green_seconds = 0;

    void on_update() override;
    void set_red(bool on);

    // The light that governs a zone: on the zone's object, else on its parent.
    static traffic_light* of_zone(const engine::game_object& zone);

private:
    float phase_time_ = 0;  // game seconds since the light last changed
};

}  // namespace platform
