#pragma once
// Lays a skid mark behind a wheel while it slides sideways: a copy of the mark template follows
// the wheel through the slide and is left lying when the slide ends; on a surface tagged "Road"
// a road effect (smoke) follows it too. The look is the template's (a trail, say). Marks are never
// removed here: they last as long as the scene, which is also the component's lifetime.
#include "engine/component.h"
#include "engine/scene.h"

namespace engine {
class game_object;
class wheel_collider;
}  // namespace engine

namespace game {

class SkidMarks final : public engine::component {
public:
    engine::wheel_collider* CorrespondingCollider = nullptr;
    engine::object_template skidMarkPrefab;
    float onSlip = 0.07f;
    float offSlip = 0.01f;
    bool debug = false;
    bool skiding = false;
    engine::game_object* skid = nullptr;
    engine::game_object* road = nullptr;
    engine::object_template roadFX;

    void on_update() override;
};

}  // namespace game
