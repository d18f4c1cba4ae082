#pragma once
// The on-foot two-stick touch controller on its full-screen panel. A finger on the left half moves
// the character; one on the right half turns its body and tilts its head camera. Each stick's base
// jumps to where its finger lands, so a press gives no input; dragging a base's half-width gives
// full input, and the knob follows a third of the base's size at most. The view is held by the
// look stick from its first press until the mouse turns it, so the two walkers never fight.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui_pointer.h"

namespace engine {
class character_controller;
class rect_transform;
class ui_image;
}  // namespace engine

namespace game {

class MobileControl2 final : public engine::component, public engine::pointer_handler {
public:
    bool toqueAnalogic = false;
    bool toqueLook = false;
    engine::game_object* analogLeft = nullptr;
    engine::game_object* lookDirection = nullptr;
    engine::game_object* player = nullptr;
    engine::game_object* camLook = nullptr;
    engine::ui_image* imgAnalog = nullptr;
    engine::ui_image* imgLook = nullptr;
    engine::ui_image* joystickImgAnalog = nullptr;
    engine::ui_image* joystickImgLook = nullptr;
    engine::vec3 inputVectorAnalogic{};
    engine::vec3 inputVectorLook{};
    float speed = 10;
    float straffe = 0;
    float translation = 0;
    engine::rect_transform* rectTransform = nullptr;
    engine::vec2 xyBase{};
    engine::character_controller* charController = nullptr;

    void on_created() override;
    void on_update() override;

    void on_pointer_down(const engine::pointer_event& e) override;
    void on_drag(const engine::pointer_event& e) override;
    void on_pointer_up(const engine::pointer_event& e) override;

    // The right half: x greater than half the screen width in whole pixels, rounded down.
    bool right_half(float x) const;

private:
    // From a look press until the mouse turns the view (CharacterControl): the sticks hold the
    // view while engaged and leave the mouse's turns alone otherwise.
    bool looking_ = false;
    static engine::ui_image* image_of(engine::game_object* o);
    // Puts a base's pivot at a screen point.
    static void place_at(engine::game_object& base, engine::vec2 screen);
};

}  // namespace game
