/*
 * Refreshes the readouts once a frame in three passes: dashboard, objective, then notices. The
 * objective is rebuilt from nothing each time by a chain of conditions in which the first match
 * wins, using the stops gathered on the first frame and scene lists that are searched again only
 * when the scene's structure version changes. Notices come from comparing the game's state and
 * running counters with what the previous frame saw, so the remembered values must be updated in
 * the same pass that reads them.
 */
#include "game/level/driving_hud.h"

#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time_state.h"
#include "game/level/canvas_control.h"
#include "game/level/finish.h"
#include "game/missions/bidon_control.h"
#include "game/missions/get_passangers.h"
#include "game/missions/load_pessenger.h"
#include "game/missions/open_kapi.h"
#include "game/missions/red_light_ceza.h"
#include "platform/traffic/pedestrian.h"
#include "platform/vehicle/player_vehicle.h"
#include "platform/vehicle/trailer_hitch.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {
namespace {

// Height is ignored: a point 3 across, 4 along and 10 up is 5 away.
float ground_distance(engine::vec3 a, engine::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool shown(const engine::game_object* o) { return o && o->active_in_hierarchy(); }

void set_text(engine::ui_text* t, const std::string& text) {
    if (t) t->text = text;
}

// The cached lists can hold inactive objects and ones already due for destruction; both are passed
// over here.
template <class T>
bool live(const T& c) {
    return !c.destroy_pending() && c.object().active_in_hierarchy();
}

// False as soon as isThisGetting is set, even while the group is still showing, so callers that
// care about boarding test that case separately.
bool waiting(const LoadPessenger& stop) { return stop.passengers && stop.passengers->active_self() && !stop.isThisGetting; }

}  // namespace

std::string DrivingHud::speed_text(float kmh) {
    // Reversing reads as a positive speed: -42.6 gives "43". The cap also catches a NaN, since
    // fmin returns its other argument, so that shows as 9999.
    return std::to_string(engine::saturating_cast<int>(std::round(std::fmin(std::fabs(kmh), 9999.0f))));
}

std::string DrivingHud::gear_text(int gear) { return gear < 0 ? "R" : gear == 0 ? "N" : std::to_string(gear); }

int DrivingHud::arrow_sector(engine::vec3 forward, engine::vec3 to_target) {
    // The vehicle's right on the ground, with y up: (z, -x) of its heading.
    const float ahead = forward.x * to_target.x + forward.z * to_target.z;
    // Facing +z with the target at +x, right is positive and ahead is 0, which gives 90 degrees
    // and sector 2.
    const float right = forward.z * to_target.x - forward.x * to_target.z;
    if (ahead == 0 && right == 0) return 0;
    const float degrees = std::atan2(right, ahead) * engine::rad_to_deg;  // 0 ahead, 90 right
    const int sector = engine::saturating_cast<int>(std::round(degrees / 45.0f));
    // The remainder keeps its sign in C++, so it is shifted into 0..7: a target on the left is -90
    // degrees, sector -2, which becomes 6.
    return static_cast<int>(((sector % 8) + 8) % 8);
}

void DrivingHud::on_first_frame() {
    // Stops are gathered once, so one added to the scene later gets no arrow and no fare notice.
    stops_.clear();
    if (auto* s = object().owner())
        for (auto* stop : s->find_components<LoadPessenger>()) stops_.push_back({stop, false});
    // Both counters start from their present values, so events counted before this HUD began are
    // not announced.
    redLightsSeen_ = RedLightCeza::crossings;
    pedestriansHitSeen_ = platform::pedestrian::hits();
    if (noticePanel) noticePanel->set_active(false);
}

void DrivingHud::on_update() {
    update_dashboard();
    update_objective();
    update_notices();
}

void DrivingHud::update_dashboard() {
    auto* controller = platform::vehicle_controller::active();
    // Without an active controller the readouts keep their last values.
    if (!controller) return;
    set_text(speedText, speed_text(controller->speed_kmh()));
    set_text(rpmText, std::to_string(engine::saturating_cast<int>(std::round(controller->rpm()))) + " rpm");
    if (rpmBar && controller->max_rpm > 0) rpmBar->set_fill_amount(controller->rpm() / controller->max_rpm);
    set_text(gearText, gear_text(controller->gear()));
}

void DrivingHud::refresh_lookups() {
    engine::scene* s = object().owner();
    const std::uint64_t version = s ? s->rt().structure_version() : 0;
    // The stored version starts at the largest 64-bit value, so the first call does not match and
    // fills the lists.
    if (s == lookups_.scene && version == lookups_.version) return;
    lookups_ = {s, version, {}, {}, {}};
    if (!s) return;
    lookups_.finishes = s->find_components<Finish>(true);
    lookups_.fuel_points = s->find_components<BidonControl>(true);
    s->each_object([&](engine::game_object& o) {
        if (o.tag == "MainCamera") lookups_.cameras.push_back(&o);
    });
}

void DrivingHud::update_objective() {
    refresh_lookups();
    auto* vehicle = platform::player_vehicle::active();
    engine::scene* s = object().owner();
    // Over the finish, pause and game-over panels the objective would only be in the way.
    const bool finished = hud && (shown(hud->FinishPanel) || shown(hud->StopPanel) || shown(hud->GameOverPanel));
    if (objectivePanel) objectivePanel->set_active(vehicle && s && !finished);
    // Cleared before the early return, so the views report no target and no words while the
    // objective is hidden. target_ keeps its old value and means something only while hasTarget_
    // is true.
    hasTarget_ = false;
    objective_.clear();
    if (!vehicle || !s || finished) return;

    const engine::game_object& body = vehicle->object();
    const engine::vec3 at = body.position();
    // The words are taken by value, which lets the open-door branch pass objective_ itself: it is
    // copied first, then moved back.
    auto aim = [&](engine::vec3 where, std::string words) {
        objective_ = std::move(words);
        target_ = where;
        hasTarget_ = true;
    };

    const Finish* finish = nullptr;
    // The first live finish in list order is used, not the nearest one.
    for (const Finish* f : lookups_.finishes)
        if (live(*f)) {
            finish = f;
            break;
        }
    const engine::game_object* fuel_point = nullptr;
    float fuel_distance = std::numeric_limits<float>::max();
    for (const BidonControl* point : lookups_.fuel_points) {
        if (!live(*point)) continue;
        float d = ground_distance(at, point->object().position());
        if (d < fuel_distance) fuel_distance = d, fuel_point = &point->object();
    }

    // A GetPassangers component on the vehicle or its children is what makes it a bus here.
    const GetPassangers* boarding = body.get_component_in_children<GetPassangers>();
    const bool bus = boarding != nullptr;
    const OpenKapı* door = body.get_component<OpenKapı>();
    // In a stop means in its zone, as boarding goes by, so "Open the door" shows exactly where
    // opening it boards.
    const LoadPessenger* standing_in = nullptr;
    const LoadPessenger* next_stop = nullptr;
    bool boarded_here = false;  // the last stop the bus was in is served: the door has done its work
    float next_distance = std::numeric_limits<float>::max();
    // Kept after the bus leaves the zone, so a door still open on the road can be matched to the
    // stop it served.
    if (bus && boarding->standing_in()) lastStop_ = boarding->standing_in();
    if (bus)
        for (auto& seen : stops_) {
            float d = ground_distance(at, seen.stop->object().position());
            // A stop whose group has finished boarding no longer counts, which lets the chain
            // below move on to closing the door or the next stop.
            if (seen.stop == boarding->standing_in() &&
                (waiting(*seen.stop) || (seen.stop->isThisGetting && shown(seen.stop->passengers))))
                standing_in = seen.stop;
            if (seen.stop == lastStop_ && seen.stop->isThisGetting) boarded_here = true;
            if (waiting(*seen.stop) && d < next_distance) next_distance = d, next_stop = seen.stop;
        }

    // The order is the priority. With 5 litres left and a fuel point in the scene, a visible park
    // button still wins; otherwise a visible fuel button gives "Press FUEL", and without it the
    // driver is sent to the fuel point. With no fuel point, a low tank leaves the route objectives
    // in place.
    if (vehicle->out_of_fuel()) {
        objective_ = "Out of fuel: buy fuel, watch the video or retry";
    } else if (hud && shown(hud->ParkButton)) {
        objective_ = "Press PARK to finish";  // there already: no arrow
    } else if (hud && shown(hud->FuelPanel)) {
        objective_ = "Choose the litres and press BUY";
    } else if (fuel_point && hud && shown(hud->fuelButton) && vehicle->fuel < low_fuel) {
        aim(fuel_point->position(), "Press FUEL to fill the tank");
    } else if (fuel_point && vehicle->fuel < low_fuel) {
        aim(fuel_point->position(), "Low fuel: drive to the fuel point");
    } else if (standing_in) {
        // The last wording covers a bus without a door component as well as an open door with
        // boarding not yet begun.
        objective_ = standing_in->isThisGetting ? "Passengers are boarding..."
                     : door && !door->deger     ? "Open the door"
                                                : "Stop in the bus stop";
    } else if (bus && door && door->deger) {
        // Still pointing on to where the bus goes next; "drive on" only once a stop just passed
        // was served, not when the door was opened short of a stop's zone.
        objective_ = boarded_here ? "Close the door and drive on" : "Close the door: open it inside a bus stop";
        if (next_stop) aim(next_stop->object().position(), objective_);
        else if (finish) aim(finish->object().position(), objective_);
    } else if (next_stop) {
        aim(next_stop->object().position(), "Drive to the bus stop");
    } else if (finish) {
        const engine::vec3 zone = finish->object().position();
        const bool towing = body.get_component<platform::trailer_hitch>() != nullptr;
        // Distance is tested before the kind of vehicle, so a trailer 15 m away reads "Park in the
        // green zone"; at exactly 20 m it is still told to tow.
        aim(zone, ground_distance(at, zone) < near_finish ? "Park in the green zone"
                  : towing                                ? "Tow the trailer to the finish"
                  : bus                                   ? "Drive the bus to the finish"
                                                          : "Drive to the finish");
    }

    // When no branch matched, the empty string clears the old words.
    set_text(objectiveText, objective_);
    if (routeArrow) {
        routeArrow->object().set_active(hasTarget_);
        // The arrow is drawn on the screen, so it turns with the camera (the chase camera looks
        // along the vehicle, but lags it in turns).
        const engine::game_object* camera = nullptr;
        for (const engine::game_object* o : lookups_.cameras)
            if (o->active_in_hierarchy() && !o->destroy_pending()) {
                camera = o;
                break;
            }
        // With no active main camera the vehicle's own heading is used.
        const engine::vec3 heading = camera ? camera->forward() : body.forward();
        if (hasTarget_) routeArrow->sprite = "arrow" + std::to_string(arrow_sector(heading, target_ - at));
    }
    if (distanceText) {
        distanceText->object().set_active(hasTarget_);
        if (hasTarget_) set_text(distanceText, std::to_string(engine::saturating_cast<long long>(std::round(ground_distance(at, target_)))) + " m");
    }
}

void DrivingHud::update_notices() {
    // seen.waiting stays true while the group waits and while it boards. On the frame the group
    // disappears with isThisGetting set, the fare is announced; the flag then turns false, so it
    // is not repeated.
    for (auto& seen : stops_) {
        const bool now = waiting(*seen.stop);
        // The group leaves the stop as it boards; the count stays until the stop refills.
        if (seen.stop->isThisGetting && !shown(seen.stop->passengers) && seen.waiting) {
            const int n = seen.stop->passengersCount;
            notice("Fare +" + std::to_string(n * GetPassangers::fare) + "$: " + std::to_string(n) +
                   (n == 1 ? " passenger" : " passengers") + " paid");
        }
        seen.waiting = now || (seen.stop->isThisGetting && shown(seen.stop->passengers));
    }
    // Several crossings between two frames give one notice, because only a change in the count is
    // tested.
    if (RedLightCeza::crossings != redLightsSeen_) {
        redLightsSeen_ = RedLightCeza::crossings;
        notice("You ran a red light!");
    }
    // Knocking a person down earns nothing: a warning, and the person gets up again.
    if (platform::pedestrian::hits() != pedestriansHitSeen_) {
        pedestriansHitSeen_ = platform::pedestrian::hits();
        notice("Watch out! You hit a pedestrian");
    }
    // The finish panel has the last word.
    if (hud && shown(hud->FinishPanel)) noticeLeft_ = std::fmin(noticeLeft_, 0.0f);
    if (noticeLeft_ <= 0 && shown(noticePanel)) noticePanel->set_active(false);
    if (noticeLeft_ > 0) {
        // The frame that raises a notice already counts against its time.
        noticeLeft_ -= time().delta_time();
        if (noticeLeft_ <= 0 && noticePanel) noticePanel->set_active(false);
    }
}

void DrivingHud::notice(std::string text) {
    // There is one notice at a time and no queue: a new one replaces the text and restarts the
    // full time. If a fare, a red light and a pedestrian fall in one frame, the pedestrian warning
    // remains.
    set_text(noticeText, text);
    if (noticePanel) noticePanel->set_active(true);
    noticeLeft_ = notice_seconds;
}

}  // namespace game
