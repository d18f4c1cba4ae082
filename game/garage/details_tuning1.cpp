/*
 * Adjusts the wheels and body of the vehicle chosen in the main menu. Each slider setter stores
 * its value in a field and calls the matching apply method, which finds the vehicle's record
 * through current() and moves the model. When the menu's vehicle changes, Load replaces the fields
 * from the store and applies them again. Only Back writes to the store, so edits made since the
 * last Back are lost on a switch.
 */
#include "game/garage/details_tuning1.h"

#include <cmath>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "game/menu/main_menu.h"
#include "game/state/keys.h"

namespace game {

// Ties each text name to its member for the type registry; a new member needs its own entry here
// to be described.
void Cars::describe(engine::fields_of<Cars>& f) {
    f.field("name", &Cars::name)
        .field("WheelFL", &Cars::WheelFL)
        .field("WheelFR", &Cars::WheelFR)
        .field("WheelRL", &Cars::WheelRL)
        .field("WheelRR", &Cars::WheelRR)
        .field("Body", &Cars::Body)
        .field("Tuning", &Cars::Tuning)
        .field("StockWheelFL", &Cars::StockWheelFL)
        .field("StockWheelFR", &Cars::StockWheelFR)
        .field("StockWheelRL", &Cars::StockWheelRL)
        .field("StockWheelRR", &Cars::StockWheelRR)
        .field("StockBody", &Cars::StockBody)
        .field("StockTuning", &Cars::StockTuning);
}

namespace {

// A slider may hand over anything; a value that is not a number leaves the model where it was.
float finite(float v, float held) { return std::isfinite(v) ? v : held; }

// Sets all three angles, so any x or z rotation the object had becomes 0. A null object is
// skipped, so a record may leave parts out.
void turn(engine::game_object* o, float degrees) {
    if (o) o->set_local_euler_angles({0, degrees, 0});
}
void place(engine::game_object* o, engine::vec3 p) {
    if (o) o->set_local_position(p);
}

}  // namespace

Cars* DetailsTuning1::current() {
    if (CarSelected >= 0 && static_cast<std::size_t>(CarSelected) < car.size()) return &car[static_cast<std::size_t>(CarSelected)];
    // Remembers the last missing index, so repeated calls for the same vehicle do not fill the
    // log.
    if (warned_ != CarSelected) {
        warned_ = CarSelected;
        engine::debug_log::warning("DetailsTuning1: vehicle " + std::to_string(CarSelected) + " is not one of the " +
                                   std::to_string(car.size()) + " on the list; nothing adjusted");
    }
    return nullptr;
}

void DetailsTuning1::on_first_frame() {
    // Setting both indexes together keeps the first update from loading again.
    CarSelected = PreviousCarSelected = mainMenu ? mainMenu->currentVehicleNumber : 0;
    AuSource = object().get_component<engine::audio_source>();
    Load();
}

void DetailsTuning1::on_update() {
    CarSelected = mainMenu ? mainMenu->currentVehicleNumber : 0;
    if (CarSelected != PreviousCarSelected) {
        PreviousCarSelected = CarSelected;
        Load();
    }
}

// Left and right turn in opposite directions: a camber of 5 gives 5 degrees on the left wheel and
// -5 on the right. The comma keeps both calls under the one null check.
void DetailsTuning1::apply_front_camber() {
    if (Cars* c = current()) turn(c->WheelFL, FrontCamber), turn(c->WheelFR, -FrontCamber);
}
void DetailsTuning1::apply_back_camber() {
    if (Cars* c = current()) turn(c->WheelRL, BackCamber), turn(c->WheelRR, -BackCamber);
}
// Added on the left and subtracted on the right, so the wheels move in mirror image: with stock x
// at -0.8 and 0.8, an offset of 0.1 gives -0.7 and 0.7.
void DetailsTuning1::apply_front_offset() {
    if (Cars* c = current())
        place(c->WheelFL, c->StockWheelFL + engine::vec3{FrontOffset, 0, 0}),
            place(c->WheelFR, c->StockWheelFR - engine::vec3{FrontOffset, 0, 0});
}
void DetailsTuning1::apply_back_offset() {
    if (Cars* c = current())
        place(c->WheelRL, c->StockWheelRL + engine::vec3{BackOffset, 0, 0}),
            place(c->WheelRR, c->StockWheelRR - engine::vec3{BackOffset, 0, 0});
}
// Body and Tuning rise by the same amount, which keeps the fitted parts in place on the body.
void DetailsTuning1::apply_front_height() {
    if (Cars* c = current())
        place(c->Body, c->StockBody + engine::vec3{0, FrontHeight, 0}),
            place(c->Tuning, c->StockTuning + engine::vec3{0, FrontHeight, 0});
}

void DetailsTuning1::SetFrontCamber(float Fcam) {
    // Infinity and NaN keep the held value, so neither can reach the model or, through Back, the
    // store.
    FrontCamber = finite(Fcam, FrontCamber);
    apply_front_camber();
}
void DetailsTuning1::SetBackCamber(float Bcam) {
    BackCamber = finite(Bcam, BackCamber);
    apply_back_camber();
}
void DetailsTuning1::SetFrontOffSet(float Fset) {
    FrontOffset = finite(Fset, FrontOffset);
    apply_front_offset();
}
void DetailsTuning1::SetBackOffSet(float Bset) {
    BackOffset = finite(Bset, BackOffset);
    apply_back_offset();
}
void DetailsTuning1::SetFrontHeight(float Fhei) {
    FrontHeight = finite(Fhei, FrontHeight);
    apply_front_height();
}
// Kept and stored; which part of the model it should raise is left open, so nothing moves.
void DetailsTuning1::SetBackHeight(float Bhei) { BackHeight = finite(Bhei, BackHeight); }

void DetailsTuning1::Back() {
    // Played before the lookup, so the button sounds even when the vehicle has no record and
    // nothing is stored.
    if (AuSource) AuSource->play_one_shot(ButtonSound);
    Cars* c = current();
    if (!c) return;
    // The keys use the record's name, not its index: reordering the list keeps the settings, while
    // renaming a record loses touch with them.
    write(prefs(), keys::FrontCamber(c->name), FrontCamber);
    write(prefs(), keys::BackCamber(c->name), BackCamber);
    write(prefs(), keys::FrontOffset(c->name), FrontOffset);
    write(prefs(), keys::BackOffset(c->name), BackOffset);
    write(prefs(), keys::FrontHeight(c->name), FrontHeight);
    write(prefs(), keys::BackHeight(c->name), BackHeight);
}

void DetailsTuning1::Load() {
    Cars* c = current();
    // Without a record the fields keep their earlier values and nothing moves.
    if (!c) return;
    FrontCamber = read(prefs(), keys::FrontCamber(c->name));
    BackCamber = read(prefs(), keys::BackCamber(c->name));
    FrontOffset = read(prefs(), keys::FrontOffset(c->name));
    BackOffset = read(prefs(), keys::BackOffset(c->name));
    FrontHeight = read(prefs(), keys::FrontHeight(c->name));
    BackHeight = read(prefs(), keys::BackHeight(c->name));
    // All fields are read before anything is applied. The rear height has no apply step.
    apply_front_camber();
    apply_back_camber();
    apply_front_offset();
    apply_back_offset();
    apply_front_height();
}

}  // namespace game
