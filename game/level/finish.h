#pragma once
// The finish zone: a trigger that lights green and offers the HUD's park button while the
// vehicle's "park" sensor stands in it. Parking itself is the player's press of that button.
#include "engine/component.h"
#include "engine/material.h"

namespace game {

class CanvasControl;

class Finish final : public engine::component {
public:
    engine::material* ParkLight = nullptr;  // white while empty, green while occupied

    void on_first_frame() override;
    void on_trigger_enter(engine::collider& other) override;
    void on_trigger_leave(engine::collider& other) override;

    const CanvasControl* hud() const { return CsControl; }

private:
    void light(bool occupied);

    CanvasControl* CsControl = nullptr;
};

}  // namespace game
