/*
 * Turns finger positions on a panel into two stick vectors and applies them to the player and its
 * camera. The pointer handlers store input, move the stick graphics and note the angles a look
 * starts from; on_update then does the turning and walking each frame. on_created must run first,
 * since it finds the objects the rest works on. A missing object is logged once there, and later
 * code skips the steps that need it.
 */
#include "game/input/mobile_control2.h"

#include <cmath>

#include "engine/application.h"
#include "engine/character_controller.h"
#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace game {

namespace {

engine::rect_transform* rect_of(engine::game_object* o) { return o ? o->get_component<engine::rect_transform>() : nullptr; }

// Screen pixels per unit of a rectangle's own space, along x and y.
engine::vec2 pixels_per_unit(const engine::rect_transform& r) {
    auto local = r.local_rect();
    auto screen = r.screen_rect();
    // A side with no size yet counts as one pixel per unit, which avoids a division by zero.
    return {local.width > 0 ? screen.width / local.width : 1.0f, local.height > 0 ? screen.height / local.height : 1.0f};
}

}  // namespace

engine::ui_image* MobileControl2::image_of(engine::game_object* o) { return o ? o->get_component<engine::ui_image>() : nullptr; }

void MobileControl2::on_created() {
    app().set_target_frame_rate(60);
    analogLeft = object().find("AnalogLeft");
    lookDirection = object().find("LookDirection");
    camLook = player ? player->find("Camera") : nullptr;
    rectTransform = object().get_component<engine::rect_transform>();
    imgAnalog = image_of(analogLeft);
    imgLook = image_of(lookDirection);
    // The first child of each stick base is its knob, the part that on_drag moves.
    joystickImgAnalog = analogLeft ? image_of(analogLeft->child(0)) : nullptr;
    joystickImgLook = lookDirection ? image_of(lookDirection->child(0)) : nullptr;
    charController = player ? player->get_component<engine::character_controller>() : nullptr;
    if (!analogLeft || !lookDirection || !player || !camLook || !rectTransform)
        engine::debug_log::warning("MobileControl2 on " + object().path() + ": panel children, player or its Camera missing");
    xyBase = {camLook ? camLook->local_euler_angles().x : 0.0f, player ? player->local_euler_angles().y : 0.0f};
}

bool MobileControl2::right_half(float x) const { return x > static_cast<float>(app().screen_width() / 2); }

void MobileControl2::place_at(engine::game_object& base, engine::vec2 screen) {
    auto* r = base.get_component<engine::rect_transform>();
    auto* parent = rect_of(base.parent());
    if (!r || !parent) return;
    auto now = r->screen_rect();
    engine::vec2 pivot_now{now.x + r->pivot.x * now.width, now.y + r->pivot.y * now.height};
    engine::vec2 to, from;
    if (!parent->screen_point_to_local_point(screen, to) || !parent->screen_point_to_local_point(pivot_now, from)) return;
    // Both points are in the parent's space, so their difference can be added to anchored_position
    // whatever the base's anchors are.
    r->anchored_position = r->anchored_position + (to - from);
}

void MobileControl2::on_pointer_down(const engine::pointer_event& e) {
    const bool raw_right = right_half(e.position.x);
    // A second finger on a half whose stick is already held is ignored, so the base does not jump
    // away from the first finger.
    if (raw_right ? toqueLook : toqueAnalogic) return;
    if (!rectTransform) return;
    engine::vec2 l;
    if (!rectTransform->screen_point_to_local_point(e.position, l)) return;
    // The press point from the panel's lower left corner, in screen pixels: for a panel that fills
    // the screen, the finger's screen position.
    auto laid = rectTransform->local_rect();
    engine::vec2 k = pixels_per_unit(*rectTransform);
    engine::vec2 p{(l.x + laid.width / 2) * k.x, (l.y + laid.height / 2) * k.y};
    engine::game_object* base = nullptr;
    // The half is decided again from the converted point, since a panel that does not fill the
    // screen can give a different side than the raw position.
    if (right_half(p.x)) {
        if (toqueLook) return;
        toqueLook = true;
        looking_ = true;
        // Each look press starts from the current pitch and yaw, so the view carries on from where
        // the last look or the mouse left it.
        xyBase = {camLook ? camLook->local_euler_angles().x : 0.0f, player ? player->local_euler_angles().y : 0.0f};
        base = lookDirection;
    } else {
        if (toqueAnalogic) return;
        toqueAnalogic = true;
        base = analogLeft;
    }
    if (!base) return;
    place_at(*base, {rectTransform->screen_rect().x + p.x, rectTransform->screen_rect().y + p.y});
    // Recomputes the input for the moved base at once. The look input survives a release, and
    // without this the next update would add the old deflection to the new xyBase.
    on_drag(e);
}

void MobileControl2::on_drag(const engine::pointer_event& e) {
    const bool right = right_half(e.position.x);
    engine::game_object* base = right ? lookDirection : analogLeft;
    engine::vec3& input = right ? inputVectorLook : inputVectorAnalogic;
    auto* r = rect_of(base);
    if (!r) return;
    engine::vec2 l;
    if (!r->screen_point_to_local_point(e.position, l)) return;
    auto laid = r->local_rect();
    const float nominal_w = r->size_delta.x, nominal_h = r->size_delta.y;
    if (nominal_w == 0 || nominal_h == 0) return;
    // For a base laid out at its nominal width of 200, l.x = 50 gives u = -0.25 and an input of
    // 0.5; l.x = 100 gives 1.
    float u = (l.x - laid.width / 2) / nominal_w;
    float v = (l.y + laid.height / 2) / nominal_h;
    input = {2 * u + 1, 0, 2 * v - 1};
    float length = engine::length(input);
    // Limits the input to a circle: (1, 1) becomes about (0.71, 0.71), so a diagonal is no
    // stronger than a straight push.
    if (length > 1) input = input * (1 / length);
    if (auto* knob = rect_of(base->child(0))) knob->anchored_position = {input.x * nominal_w / 3, input.z * nominal_h / 3};
}

void MobileControl2::on_pointer_up(const engine::pointer_event& e) {
    if (right_half(e.position.x)) {
        // The view stays turned: the look input and its knob keep their places.
        toqueLook = false;
        return;
    }
    // Clearing the vector stops the walk; on_update would otherwise go on using the last input.
    inputVectorAnalogic = {};
    toqueAnalogic = false;
    if (analogLeft)
        if (auto* knob = rect_of(analogLeft->child(0))) knob->anchored_position = {};
}

void MobileControl2::on_update() {
    if (input().axis("Mouse X") != 0 || input().axis("Mouse Y") != 0) looking_ = false;
    // The angle is set from xyBase, not added up per frame, so a still finger holds the view
    // still. A base pitch of 10 with the stick half up gives 10 - 30 = -20 degrees.
    if (looking_ && camLook) camLook->set_local_rotation(engine::angle_axis(xyBase.x - 60 * inputVectorLook.z, {1, 0, 0}));
    if (!player) return;
    // Full deflection turns the body 180 degrees from its yaw at the press. This comes before the
    // walk direction is taken, so the step follows the new heading.
    if (looking_) player->set_rotation(engine::angle_axis(inputVectorLook.x * 180 + xyBase.y, {0, 1, 0}));
    engine::vec3 direction = player->forward() * inputVectorAnalogic.z + player->right() * inputVectorAnalogic.x;
    if (float l = engine::length(direction); l > 1) direction = direction * (1 / l);
    float s = speed;
    // The same key that HoldKey presses by default, so an on-screen run button doubles the speed
    // just as the keyboard does.
    if (input().key("left shift")) s *= 2;
    if (charController) charController->simple_move(direction * s);
}

}  // namespace game
