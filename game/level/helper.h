#pragma once
// The marker over the vehicle that points at the parking place (the object tagged "ParkPlace")
// and disappears for good once the vehicle is within DistanceToHide of it. Scenes 1 and 2 have
// no parking place: there it removes itself.
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class Helper final : public engine::component {
public:
    static constexpr float lookup_delay = 0.02f;

    float DistanceToHide = 5;

    void on_first_frame() override;
    void on_update() override;
    engine::routine FindTarget();

    const engine::game_object* target() const { return Target; }
    bool started() const { return Started; }

private:
    engine::game_object* Target = nullptr;
    bool Started = false;
};

}  // namespace game
