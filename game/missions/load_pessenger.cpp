/*
 * Runs a stop round a cycle of waiting, served and refilled. The first frame gives the marker its
 * own material and draws a group. From then on isThisGetting has to be set before
 * setActiveFalsePass is called; that hides the group, turns the marker red and starts
 * OpenPassengers. When its wait is over the routine shows the group again, turns the marker green,
 * clears the flag and draws a new count.
 */
#include "game/missions/load_pessenger.h"

#include <string>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace game {
namespace {

constexpr const char* emission = "_EmissionColor";
constexpr engine::color green{0, 1, 0, 1};
constexpr engine::color red{1, 0, 0, 1};

// Materials are shared assets; each stop lights a copy so that serving one stop does not turn
// every marker of the same material red.
engine::material* own_copy(engine::material_library& lib, const engine::material& shared) {
    // One counter serves all stops, so two stops sharing "Lamp" ask the library for "Lamp
    // (Instance 1)" and "Lamp (Instance 2)" and never for the same name.
    static int copies = 0;
    engine::material& m = lib.get(shared.name() + " (Instance " + std::to_string(++copies) + ")");
    for (const auto& [name, value] : shared.properties()) {
        if (auto* c = std::get_if<engine::color>(&value)) m.set_color(name, *c);
        else if (auto* f = std::get_if<float>(&value)) m.set_float(name, *f);
        else if (auto* t = std::get_if<std::string>(&value)) m.set_texture(name, *t);
    }
    return &m;
}

}  // namespace

void LoadPessenger::on_first_frame() {
    if (gm) {
        auto* renderer = gm->get_component<engine::mesh_renderer>();
        if (renderer && renderer->surface) {
            mat = own_copy(materials(), *renderer->surface);
            renderer->surface = mat;
        } else {
            engine::debug_log::warning("LoadPessenger on " + object().path() + ": the marker has no material; the stop shows no colours");
        }
    }
    light(green);
    isThisGetting = false;
    passengersCount = draw_group();
}

void LoadPessenger::setActiveFalsePass() {
    if (!isThisGetting) return;
    if (holds_stop()) {
        // Switching the stop itself off would end the refill with it, leaving it empty for good.
        engine::debug_log::warning("LoadPessenger on " + object().path() +
                                   ": passengers is the stop or holds it; the group stays in sight while the stop is served");
    } else if (passengers) {
        passengers->set_active(false);
    }
    light(red);
    start_routine(OpenPassengers(refill_seconds));
}

engine::routine LoadPessenger::OpenPassengers(float waitTime) {
    co_await engine::wait_seconds{waitTime};
    if (passengers) passengers->set_active(true);
    light(green);
    isThisGetting = false;
    passengersCount = draw_group();
}

bool LoadPessenger::holds_stop() const {
    // The walk starts at the stop itself and climbs to the root. A null passengers matches
    // nothing, because the loop ends before o is null.
    for (const engine::game_object* o = &object(); o; o = o->parent())
        if (o == passengers) return true;
    return false;
}

void LoadPessenger::light(engine::color c) {
    if (mat) mat->set_color(emission, c);
}

// Both bounds are inclusive, so a group of 1 and a group of 6 can each be drawn.
int LoadPessenger::draw_group() { return std::uniform_int_distribution<int>(smallest_group, largest_group)(random_); }

}  // namespace game
