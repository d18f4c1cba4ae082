/*
 * Runs the bus's boarding from trigger events: entering a stop draws how many will leave, staying
 * there with the door open queues one boarding, and a delayed getpass settles it. The queue
 * carries the stop and the drawn number across the delay. The stop's isThisGetting flag keeps
 * later steps from queuing it again, and the head count lives in PassangersUI, not here.
 */
#include "game/missions/get_passangers.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/missions/load_pessenger.h"
#include "game/missions/open_kapi.h"
#include "game/missions/passangers_ui.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {
namespace {

constexpr const char* stop_tag = "BusStop";
constexpr const char* stop_line = "PASSNGERSSS";

void warn(const engine::component& c, const std::string& text) {
    engine::debug_log::warning("GetPassangers on " + c.object().path() + ": " + text);
}

}  // namespace

void GetPassangers::on_first_frame() {
    engine::scene* s = rt().active_scene();
    pasUI = s ? s->find_component<PassangersUI>() : nullptr;
    if (!pasUI) warn(*this, "no PassangersUI in the scene; passengers board and pay, but nobody gets off and nothing is shown");
    if (!openKapı) {
        // The search climbs from the sensor towards the root, so the nearest door wins.
        for (engine::game_object* o = &object(); o && !openKapı; o = o->parent()) openKapı = o->get_component<OpenKapı>();
        if (openKapı) warn(*this, "openKapı unset; using the door on " + openKapı->object().path());
    }
}

int GetPassangers::on_board() const { return pasUI ? pasUI->gettingPassenger : 0; }

void GetPassangers::on_trigger_enter(engine::collider& other) {
    if (other.object().tag != stop_tag) return;
    if (pasUI) pasUI->AlertStop();
    engine::debug_log::info(stop_line);
    // Someone always stays aboard: 0 .. on board - 1, and 0 with nobody (or one) on board.
    const int aboard = on_board();
    // Both bounds are inclusive, so 5 on board draws 0 to 4; an empty bus is handled apart because
    // 0 to -1 is no valid range for the distribution.
    a = aboard > 0 ? std::uniform_int_distribution<int>(0, aboard - 1)(random_) : 0;
}

void GetPassangers::on_trigger_stay(engine::collider& other) {
    if (other.object().tag != stop_tag) return;
    engine::debug_log::info(stop_line);
    loadPassenger = other.object().get_component<LoadPessenger>();
    if (!loadPassenger) {
        warn(*this, "the stop " + other.object().path() + " has no LoadPessenger; nobody boards there");
        return;
    }
    // Set before the door checks, so standing_in names the stop while the door is still closed.
    inside_ = loadPassenger;
    if (!openKapı) {
        if (!warnedNoDoor_) warn(*this, "no door (openKapı); nobody boards");
        warnedNoDoor_ = true;
        return;
    }
    if (!openKapı->deger || loadPassenger->isThisGetting) return;
    loadPassenger->isThisGetting = true;
    // The draw is copied along with the stop, since entering another stop overwrites a.
    pending_.push_back({loadPassenger, a});
    invoke("getpass", boarding_delay);
}

void GetPassangers::on_trigger_leave(engine::collider& other) {
    if (other.object().tag != stop_tag) return;
    // Leaving one zone must not clear another stop recorded since, as when two zones overlap.
    if (inside_ && inside_ == other.object().get_component<LoadPessenger>()) inside_ = nullptr;
}

// Compares addresses with the stops the scene holds and never reads through the given pointer,
// which may outlive its stop during the delay.
bool GetPassangers::stop_still_there(const LoadPessenger* stop) const {
    engine::scene* s = rt().active_scene();
    if (!s || !stop) return false;
    for (auto* l : s->find_components<LoadPessenger>(true))
        if (l == stop && !l->destroy_pending()) return true;
    return false;
}

void GetPassangers::getpass() {
    // The current stop and draw serve only when getpass is called with nothing queued.
    boarding b{loadPassenger, a};
    if (!pending_.empty()) {
        b = pending_.front();
        pending_.pop_front();
    }
    if (!stop_still_there(b.stop)) {
        warn(*this, "the stop of this boarding is gone; nobody boards");
        return;
    }
    const int count = b.stop->passengersCount;
    if (pasUI) {
        // With 5 on board, 3 waiting and 2 leaving, 6 ride on, and the fares below come to 3 * 20
        // = 60.
        pasUI->gettingPassenger = pasUI->gettingPassenger + count - b.leaving;
        pasUI->SetAlertText(count, b.leaving);
    }
    b.stop->setActiveFalsePass();
    add_stored(prefs(), keys::GameScore, std::int64_t{count} * fare);
}

}  // namespace game
