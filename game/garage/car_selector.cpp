/*
 * Keeps an index into the car list, which the buttons and arrow keys move, and redraws the model,
 * texts and stat bars from that entry on each update. The first frame brings the index into the
 * list and then loads the stored selection and ownership. Browsing changes memory only; buying and
 * selecting write to the store. Nearly all steps reach the entry through shown_car(), whose null
 * result stands for an index outside the list.
 */
#include "game/garage/car_selector.h"

#include <cstdint>
#include <string>

#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/time_state.h"
#include "engine/log.h"
#include "game/garage/list_index.h"
#include "game/garage/tuning_fit.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {

namespace {

void set_text(engine::ui_text* t, std::string s) {
    if (t) t->text = std::move(s);
}

// The bar's value one frame nearer the target: a blend by 3 × the frame time, at most all the way.
void glide(engine::ui_slider* bar, float target, float dt) {
    // The step shrinks as the bar closes in: from 0 towards 400 at 1/60 s a frame, the blend of
    // 0.05 gives 20, then 39.
    if (bar) bar->set_value(engine::lerp(bar->value, target, 3 * dt));
}

}  // namespace

void CarSelector::Cars::describe(engine::fields_of<Cars>& f) {
    f.field("name", &Cars::name)
        .field("carObj", &Cars::carObj)
        .field("price", &Cars::price)
        .field("Unlocked", &Cars::Unlocked)
        .field("Torque", &Cars::Torque)
        .field("HorsePower", &Cars::HorsePower)
        .field("BrakeTorque", &Cars::BrakeTorque);
}

CarSelector::Cars* CarSelector::shown_car() {
    if (CarSelected < 0 || static_cast<std::size_t>(CarSelected) >= car.size()) return nullptr;
    return &car[static_cast<std::size_t>(CarSelected)];
}

void CarSelector::play(const std::string& clip) {
    if (AuSource) AuSource->play_one_shot(clip);
}

void CarSelector::keep_browsed_in_list() {
    if (car.empty()) return;
    CarSelected = garage::entry_or_first(CarSelected, car.size(), "CarSelector: browsed car");
}

int CarSelector::stored_selection() {
    const int stored = read(prefs(), keys::CarSelected);
    // An empty list has no first entry to fall back on; shown_car() still turns this 0 into null.
    if (car.empty()) return 0;
    return garage::entry_or_first(stored, car.size(), "CarSelector: stored \"CarSelected\"");
}

// Entries may share one model, so the objects are compared as well as the records; otherwise a
// later entry would hide the browsed car's model. With no browsed car every model is hidden.
void CarSelector::show_only_selected() {
    Cars* shown = shown_car();
    // The shown model is left on rather than switched off and on again every frame.
    for (Cars& c : car)
        if (&c != shown && (!shown || c.carObj != shown->carObj)) tuning::show(c.carObj, false);
    if (shown) tuning::show(shown->carObj, true);
}

void CarSelector::on_first_frame() {
    TotalCar = static_cast<int>(car.size());
    if (car.empty()) engine::debug_log::warning("CarSelector: the car list is empty; the screen shows nothing");
    keep_browsed_in_list();
    if (Cars* c = shown_car()) {
        set_text(CarName, c->name);
        set_text(CarPrice, std::to_string(c->price) + " $");
    }
    AuSource = object().get_component<engine::audio_source>();
    // Load() replaces the browsed index with the stored one, so the name and price set above stand
    // only until the next on_update().
    Load();
}

void CarSelector::Load() {
    CarSelected = stored_selection();
    // Only a stored 1 counts as owned; the scene's own flag is overwritten either way.
    for (std::size_t i = 0; i < car.size(); ++i) car[i].Unlocked = read(prefs(), keys::CarUnlocked(static_cast<int>(i))) == 1;
}

void CarSelector::on_update() {
    show_only_selected();
    Cars* c = shown_car();
    if (c) {
        if (!c->Unlocked) {
            set_text(Locked, "Locked");
            set_text(CarPrice, std::to_string(c->price) + " $");
            tuning::show(Buy, true);
            tuning::show(Select, false);
        } else {
            set_text(Locked, "Unloked");
            set_text(CarPrice, "");
            tuning::show(Select, true);
            tuning::show(Buy, false);
        }
        set_text(CarName, c->name);
    }
    if (input().key_down("left")) Previous();
    if (input().key_down("right")) Next();

    // BuyFunc() tests and reduces this copy, so with nothing stored and a start of 50000, buying a
    // car for 20000 stores 30000.
    Money = read(prefs(), keys::Money, StartMoney);
    set_text(MoneyText, std::to_string(Money) + " $");

    // Looked up again because the keys may have moved the index: the bars head for the new car in
    // this frame, its model and texts follow in the next.
    c = shown_car();
    if (!c) return;
    const float dt = time().delta_time();
    glide(CarTorqueUI, c->Torque, dt);
    glide(CarHpUI, c->HorsePower, dt);
    glide(CarBrakeUI, c->BrakeTorque, dt);
}

void CarSelector::Next() {
    play(ButtonSound);
    if (car.empty()) return;
    ++CarSelected;
    // Wraps at the first-frame count or the present size, whichever is smaller: with three cars, 2
    // becomes 3 and then 0.
    if (CarSelected >= TotalCar || CarSelected >= static_cast<int>(car.size())) CarSelected = 0;
}

void CarSelector::Previous() {
    play(ButtonSound);
    if (car.empty()) return;
    // An index equal to the size needs only the decrement to land on the last car; one further
    // out, or at 0 or below, is sent there directly.
    if (CarSelected <= 0 || CarSelected > static_cast<int>(car.size())) CarSelected = static_cast<int>(car.size()) - 1;
    else --CarSelected;
}

void CarSelector::genBut() { play(ButtonSound); }

void CarSelector::BuyFunc() {
    Cars* c = shown_car();
    if (!c) return;
    if (Money < c->price) {
        tuning::show(NotMoney, true);
        if (Blur) Blur->set_enabled(true);
        play(NotMoneySound);
        return;
    }
    // The price is widened before the minus sign, as negating the lowest int would overflow.
    Money = saturating_add(Money, -std::int64_t{c->price});
    write(prefs(), keys::Money, Money);
    c->Unlocked = true;
    write(prefs(), keys::CarUnlocked(CarSelected), 1);
    tuning::show(Buy, false);
    tuning::show(Select, true);
    play(BuySound);
}

void CarSelector::SelectFunc() {
    play(ButtonSound);
    if (!shown_car()) return;
    write(prefs(), keys::CarSelected, CarSelected);
    show_only_selected();
}

void CarSelector::BackFunc() {
    play(ButtonSound);
    // Drops the browsing: the index goes back to the last stored choice, and the texts follow on
    // the next update.
    CarSelected = stored_selection();
    show_only_selected();
}

void CarSelector::NotMoneyBack() {
    play(ButtonSound);
    if (Blur) Blur->set_enabled(false);
}

}  // namespace game
