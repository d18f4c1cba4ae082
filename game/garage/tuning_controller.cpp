/*
 * Runs a parts shop over seven differently typed part lists, using a category number to reach both
 * a list (visit) and its browsed index (browsed). Load copies ownership and fitted parts from the
 * store into the shown vehicle's lists and indexes, then ShowParts puts them on the model.
 * Stepping changes only the index and the model; buying or fitting writes the store. Each update
 * follows the showroom's vehicle, reloads when it changes, and derives the label, price and
 * buttons from the browsed part.
 */
#include "game/garage/tuning_controller.h"

#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/garage/tuning_fit.h"
#include "game/menu/main_menu.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {

namespace {

using TC = TuningController;

// The cast relies on TuningPart's values following the category numbers used in visit and browsed;
// a different order would read and write the wrong part's keys.
constexpr TuningPart part_of(int category) { return static_cast<TuningPart>(category); }

// Calls f(list, part member) for one category; wheels pass nullptr for the member, as a set has
// several objects.
template <class Car, class F>
void visit(Car& car, int category, F&& f) {
    // The callback must be generic, because each case passes a different list type. A category
    // outside 0 to 6 calls nothing, which is why part_count then returns 0. The numbering here
    // must agree with browsed.
    switch (category) {
        case 0: f(car.FrontBumpers, &TC::FrontBumperParts::FrontBumper); break;
        case 1: f(car.RearBumpers, &TC::RearBumperParts::RearBumper); break;
        case 2: f(car.SideSkirts, &TC::SideSkirtParts::SideSkirt); break;
        case 3: f(car.Hoods, &TC::HoodsParts::Hood); break;
        case 4: f(car.Roofs, &TC::RoofsParts::Roof); break;
        case 5: f(car.spoilers, &TC::SpoilersParts::Spoiler); break;
        case 6: f(car.Wheels, nullptr); break;
        default: break;
    }
}

template <class Car>
std::size_t part_count(Car& car, int category) {
    std::size_t n = 0;
    visit(car, category, [&](auto& list, auto) { n = list.size(); });
    return n;
}

using W = TC::WheelsParts;

const engine::game_object* parts_root(const TC::TuningCars& car) {
    return tuning::parts_root(car, {&W::WheelFL, &W::WheelFR, &W::WheelRL, &W::WheelRR, &W::ExtraWheelL1,
                                    &W::ExtraWheelR1, &W::ExtraWheelL22, &W::ExtraWheelR22});
}

void fit_wheels(const std::vector<W>& sets, int index, const engine::game_object* root) {
    // Hiding goes first because it is given all the sets, the chosen one included; in the other
    // order the chosen wheels would end up hidden.
    tuning::hide_wheels(sets, {&W::WheelFL, &W::WheelFR, &W::WheelRL, &W::WheelRR, &W::ExtraWheelL1,
                               &W::ExtraWheelR1, &W::ExtraWheelL22, &W::ExtraWheelR22});
    tuning::show_wheels(sets, index,
                        {&W::ExtraWheelL22, &W::ExtraWheelR22, &W::ExtraWheelL1, &W::ExtraWheelR1, &W::WheelFL,
                         &W::WheelFR, &W::WheelRL, &W::WheelRR},
                        root);
}

void fit_category(TC::TuningCars& car, int category, int index) {
    const engine::game_object* root = parts_root(car);
    visit(car, category, [&](auto& list, auto part) {
        // The choice must be made at compile time: wheels arrive with a null pointer instead of a
        // member pointer, and the branch for single-object parts is then never instantiated with
        // it.
        if constexpr (std::is_same_v<decltype(part), std::nullptr_t>) fit_wheels(list, index, root);
        else tuning::fit_one(list, index, part, root);
    });
}

void set_text(engine::ui_text* t, std::string s) {
    if (t) t->text = std::move(s);
}

}  // namespace

void TuningController::FrontBumperParts::describe(engine::fields_of<FrontBumperParts>& f) {
    f.field("FrontBumper", &FrontBumperParts::FrontBumper).field("Price", &FrontBumperParts::Price).field("unlocked", &FrontBumperParts::unlocked);
}
void TuningController::RearBumperParts::describe(engine::fields_of<RearBumperParts>& f) {
    f.field("RearBumper", &RearBumperParts::RearBumper).field("Price", &RearBumperParts::Price).field("unlocked", &RearBumperParts::unlocked);
}
void TuningController::SideSkirtParts::describe(engine::fields_of<SideSkirtParts>& f) {
    f.field("SideSkirt", &SideSkirtParts::SideSkirt).field("Price", &SideSkirtParts::Price).field("unlocked", &SideSkirtParts::unlocked);
}
void TuningController::HoodsParts::describe(engine::fields_of<HoodsParts>& f) {
    f.field("Hood", &HoodsParts::Hood).field("Price", &HoodsParts::Price).field("unlocked", &HoodsParts::unlocked);
}
void TuningController::RoofsParts::describe(engine::fields_of<RoofsParts>& f) {
    f.field("Roof", &RoofsParts::Roof).field("Price", &RoofsParts::Price).field("unlocked", &RoofsParts::unlocked);
}
void TuningController::SpoilersParts::describe(engine::fields_of<SpoilersParts>& f) {
    f.field("Spoiler", &SpoilersParts::Spoiler).field("Price", &SpoilersParts::Price).field("unlocked", &SpoilersParts::unlocked);
}
void TuningController::WheelsParts::describe(engine::fields_of<WheelsParts>& f) {
    f.field("WheelFR", &WheelsParts::WheelFR)
        .field("WheelRR", &WheelsParts::WheelRR)
        .field("WheelFL", &WheelsParts::WheelFL)
        .field("WheelRL", &WheelsParts::WheelRL)
        .field("ExtraWheelL1", &WheelsParts::ExtraWheelL1)
        .field("ExtraWheelR1", &WheelsParts::ExtraWheelR1)
        .field("ExtraWheelL22", &WheelsParts::ExtraWheelL22)
        .field("ExtraWheelR22", &WheelsParts::ExtraWheelR22)
        .field("Price", &WheelsParts::Price)
        .field("unlocked", &WheelsParts::unlocked);
}
void TuningController::TuningCars::describe(engine::fields_of<TuningCars>& f) {
    // These names are the keys of the scene data, so "spoilers" stays lower case unlike its
    // neighbours.
    f.field("CarName", &TuningCars::CarName)
        .field("FrontBumpers", &TuningCars::FrontBumpers)
        .field("RearBumpers", &TuningCars::RearBumpers)
        .field("SideSkirts", &TuningCars::SideSkirts)
        .field("Hoods", &TuningCars::Hoods)
        .field("Roofs", &TuningCars::Roofs)
        .field("spoilers", &TuningCars::spoilers)
        .field("Wheels", &TuningCars::Wheels);
}

// Returns the field's address so that callers can both read and change the index. Loops over 0 to
// category_count - 1 may dereference it directly; callers passing CategorySelected must test for
// null, since that number can lie outside the range.
int* TuningController::browsed(int category) {
    switch (category) {
        case 0: return &FrontBumperSelected;
        case 1: return &RearBumperSelected;
        case 2: return &SideSkirtSelected;
        case 3: return &HoodSelected;
        case 4: return &RoofSelected;
        case 5: return &SpoilerSelected;
        case 6: return &WheelSelected;
        default: return nullptr;
    }
}

// The result points into TuningCar and is meant for use within the current call. Null means the
// vehicle number has no entry, and callers return early on it.
TuningController::TuningCars* TuningController::shown_car() {
    if (TuningCarSelected >= 0 && static_cast<std::size_t>(TuningCarSelected) < TuningCar.size())
        return &TuningCar[static_cast<std::size_t>(TuningCarSelected)];
    // Logged once per vehicle number, not every frame.
    if (missing_car_logged_ != TuningCarSelected) {
        // This number survives a visit to a listed vehicle. With four entries, the sequence 5, 1,
        // 5 logs once, while 5, 6, 5 logs three times.
        missing_car_logged_ = TuningCarSelected;
        engine::debug_log::warning("TuningController: vehicle " + std::to_string(TuningCarSelected) + " has no entry among the " +
                                   std::to_string(TuningCar.size()) + " of TuningCar; the shop shows nothing");
    }
    return nullptr;
}

void TuningController::play(const std::string& clip) {
    if (AuSource) AuSource->play_one_shot(clip);
}

void TuningController::on_first_frame() {
    reklamsayisi = 0;
    TuningCarSelected = mainMenu ? mainMenu->currentVehicleNumber : 0;
    if (!mainMenu) engine::debug_log::warning("TuningController: no mainMenu; the shop stays on vehicle 0");
    // Equal values keep the first on_update from loading the same vehicle again.
    PreviousTuningCarSelected = TuningCarSelected;
    AuSource = object().get_component<engine::audio_source>();
    Load();
    ShowParts();
}

void TuningController::on_update() {
    if (mainMenu) TuningCarSelected = mainMenu->currentVehicleNumber;
    // Switching vehicles replaces the browsed indexes with the new vehicle's stored ones, so parts
    // that were only being previewed are dropped.
    if (TuningCarSelected != PreviousTuningCarSelected) {
        PreviousTuningCarSelected = TuningCarSelected;
        Load();
    }
    // BuyPart pays out of this copy, so it has to be refreshed before the buttons are used.
    Money = read(prefs(), keys::GameScore);

    TuningCars* car = shown_car();
    int* index = browsed(CategorySelected);
    if (!car || !index) return;
    visit(*car, CategorySelected, [&](auto& list, auto) {
        // Also covers an empty list: index 0 is not below size 0, so nothing is read from it.
        if (*index < 0 || static_cast<std::size_t>(*index) >= list.size()) return;
        const auto& p = list[static_cast<std::size_t>(*index)];
        // A part that costs nothing is the vehicle's stock part: owned from the start. The one
        // the store has fitted reads "Fitted" and needs no FIT.
        const bool owned = p.unlocked || p.Price <= 0;
        // Ownership is tested first, so a part whose index happens to be the stored selection
        // still reads "Locked" while it is not owned.
        const bool fitted = owned && read(prefs(), keys::PartSelected(part_of(CategorySelected), TuningCarSelected)) == *index;
        if (!owned) {
            set_text(Locked, "Locked");
            set_text(PartPrice, std::to_string(p.Price) + " $");
            tuning::show(Buy, true);
            tuning::show(Fit, false);
        } else {
            set_text(Locked, fitted ? "Fitted" : "Owned");
            set_text(PartPrice, "");
            tuning::show(Fit, !fitted);
            tuning::show(Buy, false);
        }
    });
}

void TuningController::Load() {
    TuningCars* car = shown_car();
    if (!car) return;
    for (int c = 0; c < category_count; ++c) {
        visit(*car, c, [&](auto& list, auto) {
            for (std::size_t i = 0; i < list.size(); ++i)
                list[i].unlocked = read(prefs(), keys::PartOwned(car->CarName, part_of(c), static_cast<int>(i))) == 1;
            // Ownership above is keyed by CarName, the selection by vehicle number: two vehicles
            // with the same name share bought parts but each keeps its own fitted one.
            const auto key = keys::PartSelected(part_of(c), TuningCarSelected);
            *browsed(c) = tuning::usable_index(read(prefs(), key), list.size(), "TuningController: stored " + key.text);
        });
    }
    // Comes after the loop because fitting uses all seven indexes, which are complete only now.
    ShowParts();
}

void TuningController::ShowParts() {
    TuningCars* car = shown_car();
    if (!car) return;
    for (int c = 0; c < category_count; ++c) fit_category(*car, c, *browsed(c));
}

void TuningController::OpenCategoryImage(int currentCategoryIndex) {
    play(ButtonSound);
    tuning::show(butonlar, true);
    // Stored without a range check. For a number outside 0 to 6, browsed returns null and the part
    // operations change no index.
    CategorySelected = currentCategoryIndex;
    tuning::show(colorPanel, false);
    ++reklamsayisi;
    engine::debug_log::info("CATOGORYYY" + std::to_string(CategorySelected));
}

void TuningController::NextTuningCategory() {
    play(ButtonSound);
    ++CategorySelected;
    // At or past the end: an index opened out of range would otherwise climb for ever.
    if (CategorySelected >= static_cast<int>(CategoryImage.size())) CategorySelected = 0;
}

void TuningController::PreviousTuningCategory() {
    play(ButtonSound);
    // The count comes from CategoryImage, so its size has to match the seven categories. From 0
    // this goes to 6; an index above the end walks down one at a time, for example 9, 8, 7, 6.
    if (CategorySelected <= 0) CategorySelected = static_cast<int>(CategoryImage.size()) - 1;
    else --CategorySelected;
}

// Moves the open category's index by one and fits all seven categories again. Nothing is stored,
// so the step remains a preview until BuyPart or SelectTuningPart writes it.
void TuningController::step_part(int by) {
    play(ButtonSound);
    ++reklamsayisi;
    TuningCars* car = shown_car();
    if (!car) return;
    for (int c = 0; c < category_count; ++c) {
        int& index = *browsed(c);
        if (c == CategorySelected) {
            const int n = static_cast<int>(part_count(*car, c));
            // With three parts, 2 + 1 gives 3 and wraps to 0, and 0 - 1 gives -1 and wraps to 2.
            index += by;
            // An empty list stays at 0 rather than wrapping to -1.
            if (index >= n) index = 0;
            else if (index < 0) index = n > 0 ? n - 1 : 0;
        }
        fit_category(*car, c, index);
    }
}

void TuningController::NextTuningPart() { step_part(+1); }
void TuningController::PreviousTuningPart() { step_part(-1); }

void TuningController::BuyPart() {
    ++reklamsayisi;
    TuningCars* car = shown_car();
    int* index = browsed(CategorySelected);
    if (!car || !index) return;
    const int category = CategorySelected;
    visit(*car, category, [&](auto& list, auto) {
        if (*index < 0 || static_cast<std::size_t>(*index) >= list.size()) return;
        auto& p = list[static_cast<std::size_t>(*index)];
        // Strictly less, so a balance equal to the price buys. Nothing has been written yet when
        // this branch returns.
        if (Money < p.Price) {
            tuning::show(NotMoney, true);
            // Rear bumpers, spoilers and wheels open the popup without the blur.
            const TuningPart part = part_of(category);
            if (Blur && (part == TuningPart::FrontBumper || part == TuningPart::SideSkirt || part == TuningPart::Hood ||
                         part == TuningPart::Roof))
                Blur->set_enabled(true);
            play(NotMoneySound);
            return;
        }
        // The price is widened to 64 bits before it is negated, so the minus sign cannot overflow.
        // A balance of 5000 and a price of 1500 leave 3500.
        Money = saturating_add(Money, -std::int64_t{p.Price});
        write(prefs(), keys::GameScore, Money);
        // Set in memory as well as in the store, because on_update reads this flag and Load runs
        // again only on a vehicle change or Back.
        p.unlocked = true;
        write(prefs(), keys::PartOwned(car->CarName, part_of(category), *index), 1);
        // What is bought goes on: the player paid to see it on the vehicle.
        write(prefs(), keys::PartSelected(part_of(category), TuningCarSelected), *index);
        // Holds until the next on_update, which finds the part both owned and selected, hides Fit
        // and sets the label to "Fitted".
        tuning::show(Buy, false);
        tuning::show(Fit, true);
        play(BuySound);
    });
}

// Stores the browsed index without refitting, since stepping has already put that part on the
// model. It expects an owned part: on_update hides Fit for one that is not.
void TuningController::SelectTuningPart() {
    if (!FitSound.empty()) {
        // Brings the position back into range before it is used as an index. Three clips play as
        // 0, 1, 2, 0 over successive presses.
        if (FSTP < 0 || static_cast<std::size_t>(FSTP) >= FitSound.size()) FSTP = 0;
        play(FitSound[static_cast<std::size_t>(FSTP)]);
        ++FSTP;
        if (FSTP == static_cast<int>(FitSound.size())) FSTP = 0;
    }
    ++reklamsayisi;
    if (!shown_car()) return;
    if (int* index = browsed(CategorySelected))
        write(prefs(), keys::PartSelected(part_of(CategorySelected), TuningCarSelected), *index);
}

void TuningController::Back() {
    play(ButtonSound);
    // Overwrites the browsed indexes with the stored ones, which discards previewed parts; the
    // loop below must therefore run after it.
    Load();
    TuningCars* car = shown_car();
    if (!car) return;
    // Load has refitted the model already; switching the fitted objects on once more is kept
    // as the screen has always done it.
    const engine::game_object* root = parts_root(*car);
    for (int c = 0; c < category_count; ++c) {
        const int index = *browsed(c);
        visit(*car, c, [&](auto& list, auto part) {
            // Skips a category whose list is empty, where the index has no entry to refer to.
            if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
            const auto& p = list[static_cast<std::size_t>(index)];
            // A wheel set has no single member to pass on, so its eight objects are shown one by
            // one.
            if constexpr (std::is_same_v<decltype(part), std::nullptr_t>) {
                for (engine::game_object* o : {p.WheelFL, p.WheelFR, p.WheelRL, p.WheelRR, p.ExtraWheelL1, p.ExtraWheelR1,
                                               p.ExtraWheelL22, p.ExtraWheelR22})
                    tuning::show_part(o, root);
            } else {
                tuning::show_part(p.*part, root);
            }
        });
    }
}

void TuningController::NotMoneyBack() {
    play(ButtonSound);
    // Disabled whether or not BuyPart enabled it, so the same button serves all categories.
    if (Blur) Blur->set_enabled(false);
}

}  // namespace game
