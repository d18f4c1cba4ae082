/*
 * Sells and applies rim designs for one vehicle, with the preference store as the only record of
 * ownership, balance and choice. The start routine prepares the locks and balance at once, then
 * waits for the end of the frame before looking up the vehicle's rims. SelectRing buys a design if
 * needed, stores it as the choice and ends in LoadRings, which redraws the locks and shows the
 * stored design.
 */
#include "game/garage/ring_sport.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/garage/car_rings.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {

namespace {
// owned() tests for equality with this value, so a design with another stored number counts as not
// owned.
constexpr int owned_value = 3;
constexpr int designs = 4;
}  // namespace

void RingSport::on_first_frame() { start_routine(start()); }

engine::routine RingSport::start() {
    write(prefs(), keys::Ring(0, 0), owned_value);
    write(prefs(), keys::Ring(1, 0), owned_value);
    // Must be read before CheakLocks, since owned() builds its key from carID.
    carID = read(prefs(), keys::CarID);
    // The balance shows from the start, not only after a purchase: a player must see what the
    // rims can be paid with.
    if (ScoreText) ScoreText->text = std::to_string(read(prefs(), keys::Coins));
    CheakLocks();
    // The vehicle on show is made by the choice screen in this frame.
    co_await engine::end_of_frame{};
    engine::scene* s = rt().active_scene();
    engine::game_object* player = s ? s->find_with_tag("Player") : nullptr;
    carRings = player ? player->get_component_in_children<CarRings>() : nullptr;
    if (!carRings) engine::debug_log::warning("RingSport: no vehicle tagged \"Player\" with rims on show");
    // Also shows a design chosen during the wait: until carRings is set, SelectRing can store a
    // choice but LoadRings cannot put it on the vehicle.
    LoadRings();
}

bool RingSport::owned(int k) const { return read(prefs(), keys::Ring(carID, k)) == owned_value; }

void RingSport::CheakLocks() {
    for (std::size_t k = 0; k < ringLocks.size(); ++k)
        if (ringLocks[k]) ringLocks[k]->set_active(!owned(static_cast<int>(k)));
}

void RingSport::SelectRing(int k) {
    if (k < 0 || k >= designs) {
        engine::debug_log::warning("RingSport: rim design " + std::to_string(k) + " is not one of 0-3; nothing chosen");
        return;
    }
    if (!owned(k)) {
        // Price checks apply to unowned designs only, so an owned one can be chosen even without a
        // price entry.
        if (static_cast<std::size_t>(k) >= ringPrice.size()) {
            engine::debug_log::warning("RingSport: rim design " + std::to_string(k) + " has no price; not sold");
            return;
        }
        const int price = ringPrice[static_cast<std::size_t>(k)];
        if (price < 0) {
            // Paying a negative price would add coins (and could overflow the balance).
            engine::debug_log::warning("RingSport: rim design " + std::to_string(k) + " has a negative price; not sold");
            return;
        }
        // Read fresh from the store rather than from the label. With 500 coins and a price of 500
        // the purchase goes through and leaves 0.
        const int coins = read(prefs(), keys::Coins);
        if (coins < price) {
            if (Shop) Shop->set_active(true);
            return;
        }
        const int left = add_stored(prefs(), keys::Coins, -std::int64_t{price});
        if (ScoreText) ScoreText->text = std::to_string(left);
        if (static_cast<std::size_t>(k) < ringLocks.size() && ringLocks[static_cast<std::size_t>(k)])
            ringLocks[static_cast<std::size_t>(k)]->set_active(false);
        write(prefs(), keys::Ring(carID, k), owned_value);
    }
    // Reached both by a design already owned and by one just paid for; the early returns above
    // leave the earlier choice in place.
    write(prefs(), keys::RingID(carID), k);
    LoadRings();
}

void RingSport::LoadRings() {
    CheakLocks();
    if (carRings) carRings->show(read(prefs(), keys::RingID(carID)));
}

}  // namespace game
