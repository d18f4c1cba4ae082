#pragma once
// A fuel point: while the player's vehicle body is inside its trigger zone the HUD offers the
// fuel button. Leaving hides the button only; an open fuel panel stays usable.
//
// What a level scene holds for it:
//   FuelPoint                   a static BoxCollider with is_trigger, and BidonControl (no
//                               fields to fill: the HUD is found by type on the first frame)
//   Canvas                      CanvasControl with fuelButton "Canvas/FuelButton" (inactive,
//                               Button -> Canvas.FuelPanelAc) and the FuelPanel wiring told in
//                               game/level/canvas_control.h
//   the vehicle                 a child tagged "Body": a non-trigger collider on a kinematic
//                               Rigidbody of its own (a static zone sees only moving bodies)
#include "engine/component.h"

namespace engine {
class collider;
}

namespace game {

class CanvasControl;

class BidonControl final : public engine::component {
public:
    void on_first_frame() override;
    void on_trigger_enter(engine::collider& other) override;
    void on_trigger_leave(engine::collider& other) override;

    // The HUD found on the first frame; null before it or when the level has none.
    CanvasControl* hud() const { return CsControl; }

private:
    CanvasControl* CsControl = nullptr;
};

}  // namespace game
