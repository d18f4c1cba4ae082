#pragma once
// A button with two tints, swapped on every press (pressed / not pressed).
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace game {

class ChangeButtonColer final : public engine::component {
public:
    engine::color unPressedColor{1, 1, 1, 1};
    engine::color PressedColor{1, 1, 1, 1};
    engine::ui_image* image = nullptr;

    void on_first_frame() override;
    void ChangeColor();

    bool pressed() const { return presed; }

private:
    bool presed = false;
};

}  // namespace game
