/*
 * Turns trigger events from colliders tagged "park" into two matching changes, the light's colour
 * and the HUD's park offer. Colliders with other tags change neither.
 */
#include "game/level/finish.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/level/canvas_control.h"

namespace game {
namespace {

constexpr const char* light_property = "_Color";
constexpr const char* sensor_tag = "park";

}  // namespace

void Finish::on_first_frame() {
    // The zone starts in the empty colour, whatever colour the material was given before.
    light(false);
    engine::scene* s = rt().active_scene();
    // Looked up once and kept; without it the light still works and only the calls to the HUD are
    // skipped.
    CsControl = s ? s->find_component<CanvasControl>() : nullptr;
    if (!CsControl) engine::debug_log::warning("Finish at " + object().path() + ": no CanvasControl in the scene");
}

// The zone keeps no count: any "park" sensor leaving empties it.
void Finish::on_trigger_enter(engine::collider& other) {
    if (other.object().tag != sensor_tag) return;
    light(true);
    if (CsControl) CsControl->ParkEtsinMi();
}

void Finish::on_trigger_leave(engine::collider& other) {
    if (other.object().tag != sensor_tag) return;
    light(false);
    if (CsControl) CsControl->ParkEtmeDursun();
}

void Finish::light(bool occupied) {
    if (ParkLight) ParkLight->set_color(light_property, occupied ? engine::color{0, 1, 0, 1} : engine::color{1, 1, 1, 1});
}

}  // namespace game
