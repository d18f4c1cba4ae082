#include "game/route/ai_control.h"

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/runtime.h"
#include "game/state/keys.h"
#include "platform/race/race_vehicle.h"

namespace game {

namespace {

// A corrupted store can hold any four floats; a zero or non-finite quaternion would turn the
// vehicle's whole pose into NaNs, so it becomes the identity, and anything else is made unit.
engine::quat usable_rotation(float x, float y, float z, float w) {
    engine::quat q{x, y, z, w};
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (!std::isfinite(len) || len < 1e-6f) {
        engine::debug_log::warning("AIControl: the saved rotation is not usable; the vehicle is placed upright");
        return {};
    }
    return engine::normalized(q);
}

bool finite(engine::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void AIControl::ensure_pose_slots() {
    // The pose needs seven slots whatever the scene gave; extra entries are kept as they are.
    if (values.size() < pose_slots) values.resize(pose_slots, 0.0f);
}

bool AIControl::in_unsaved_scene() const {
    const engine::scene* s = rt().active_scene();
    return s && s->build_index() == unsaved_scene;
}

void AIControl::on_created() {
    manage = this;
    ensure_pose_slots();
    if (!in_unsaved_scene()) LoadData();
}

void AIControl::LoadData() {
    ensure_pose_slots();
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = read(prefs(), keys::sd(static_cast<int>(i)));
}

const engine::object_template* AIControl::chosen_template() const {
    if (CarsPrefabs.empty()) {
        // Race scenes make their cars with CarSpawner and keep AIControl for the route.
        engine::debug_log::info("AIControl: no CarsPrefabs; no vehicle is created here");
        return nullptr;
    }
    const int chosen = read(prefs(), keys::CurrentVehicle);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= CarsPrefabs.size()) {
        engine::debug_log::error("AIControl: CurrentVehicle " + std::to_string(chosen) + " is not one of the " +
                                 std::to_string(CarsPrefabs.size()) + " CarsPrefabs; vehicle 0 is created");
        return &CarsPrefabs.front();
    }
    return &CarsPrefabs[static_cast<std::size_t>(chosen)];
}

void AIControl::on_first_frame() {
    ensure_pose_slots();
    const engine::object_template* prefab = chosen_template();
    if (!prefab) return;

    if (!in_unsaved_scene() && read(prefs(), keys::sd(1)) != 0.0f) {
        engine::vec3 at{values[0], values[1] + 2, values[2]};
        if (finite(at)) {
            InstantiatedCar = rt().instantiate(*prefab, at, usable_rotation(values[3], values[4], values[5], values[6]));
            engine::debug_log::info("KAYITLIIII");
        } else {
            engine::debug_log::warning("AIControl: the saved position is not a number; the start point is used");
        }
    }
    if (!InstantiatedCar) {
        if (startPoint)
            InstantiatedCar = rt().instantiate(*prefab, startPoint->position(), startPoint->rotation());
        else {
            engine::debug_log::error("AIControl: no startPoint; the vehicle is created at the origin");
            InstantiatedCar = rt().instantiate(*prefab);
        }
    }
    if (InstantiatedCar)
        if (auto* race = InstantiatedCar->get_component_in_children<platform::race_vehicle>()) CurrentVehicle = race;
}

void AIControl::SaveData() {
    ensure_pose_slots();
    // Without a vehicle there is no pose; writing the slots as they are could overwrite a saved
    // pose with the scene's placeholders.
    if (!InstantiatedCar || InstantiatedCar->destroy_pending()) {
        engine::debug_log::warning("AIControl: no created vehicle, so no pose is saved");
        return;
    }
    engine::vec3 p = InstantiatedCar->position();
    engine::quat r = InstantiatedCar->rotation();
    values[0] = p.x;
    values[1] = p.y;
    values[2] = p.z;
    values[3] = r.x;
    values[4] = r.y;
    values[5] = r.z;
    values[6] = r.w;
    for (std::size_t i = 0; i < values.size(); ++i) write(prefs(), keys::sd(static_cast<int>(i)), values[i]);
}

void AIControl::on_application_quit() {
    if (!in_unsaved_scene()) SaveData();
}

void AIControl::on_destroy() {
    if (manage != this) return;
    manage = nullptr;
    CurrentVehicle = nullptr;
}

// A run torn down without a scene change destroys components without on_destroy.
AIControl::~AIControl() {
    if (manage == this) on_destroy();
}

}  // namespace game
