/*
 * Opens the fuel panel when a collider tagged "Body" enters this object's trigger and closes it
 * when one leaves. The panel belongs to the scene's CanvasControl, looked up once on the first
 * frame.
 */
#include "game/missions/bidon_control.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/level/canvas_control.h"

namespace game {
namespace {
constexpr const char* body_tag = "Body";
}

void BidonControl::on_first_frame() {
    engine::scene* s = rt().active_scene();
    CsControl = s ? s->find_component<CanvasControl>() : nullptr;
    if (!CsControl) engine::debug_log::warning("BidonControl on " + object().path() + ": no CanvasControl in the scene; the fuel point offers nothing");
}

void BidonControl::on_trigger_enter(engine::collider& other) {
    // The tag is that of the collider's own object, so a part with another tag is ignored. Without
    // a CanvasControl nothing happens.
    if (other.object().tag != body_tag || !CsControl) return;
    CsControl->fuelPanelButton();
}

void BidonControl::on_trigger_leave(engine::collider& other) {
    if (other.object().tag != body_tag || !CsControl) return;
    CsControl->fuelPanelButtonClose();
}

}  // namespace game
