/*
 * Runs the performance shop: it browses engine, turbo and brake levels, sells them and fits them
 * to the car the selector shows. The first frame finds the selector on the same object and calls
 * Load, which brings stored levels, purchases and stats into memory. After that each update
 * follows the selector's car, reloads when it changes, and refreshes balance, price, buttons and
 * sliders. Browsing changes only the level indices in memory, while buying and fitting write to
 * the stored preferences. The three level lists have different element types, so shared work goes
 * through the visit template.
 */
#include "game/garage/performance_tuning.h"

#include <cstdint>
#include <string>

#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/time_state.h"
#include "engine/log.h"
#include "game/garage/car_selector.h"
#include "game/garage/list_index.h"
#include "game/garage/tuning_fit.h"
#include "game/state/money.h"

namespace game {

namespace {

// A label that was not assigned is skipped, so callers need no null checks of their own.
void set_text(engine::ui_text* t, std::string s) {
    if (t) t->text = std::move(s);
}

// An index outside the list leaves the current sprite in place. show_category_images relies on
// this with an empty list, where its previous index comes out as -1.
void set_sprite(engine::ui_image* image, const std::vector<std::string>& pictures, int i) {
    if (image && garage::in_list(i, pictures.size())) image->sprite = pictures[static_cast<std::size_t>(i)];
}

// Calls f(level list, key word) for one category.
template <class Car, class F>
void visit(Car& car, int category, F&& f) {
    // The lists hold different types, so f must be a generic callable that is compiled once per
    // list. For a category outside 0 to 2 f is not called, and whatever the caller set beforehand
    // stands, such as the 0 in level_count.
    switch (category) {
        case 0: f(car.CarEngine, Upgrade::Engine); break;
        case 1: f(car.CarTurbo, Upgrade::Turbo); break;
        case 2: f(car.CarBrake, Upgrade::Brake); break;
        default: break;
    }
}

}  // namespace

void PerformanceTuning::Engine::describe(engine::fields_of<Engine>& f) {
    f.field("price", &Engine::price).field("HP", &Engine::HP).field("Bought", &Engine::Bought);
}
void PerformanceTuning::Turbo::describe(engine::fields_of<Turbo>& f) {
    f.field("price", &Turbo::price).field("NM", &Turbo::NM).field("Bought", &Turbo::Bought);
}
void PerformanceTuning::Brake::describe(engine::fields_of<Brake>& f) {
    f.field("price", &Brake::price).field("BNM", &Brake::BNM).field("Bought", &Brake::Bought);
}
// Nests the three level lists, whose elements are described by the functions above. The last three
// fields are the car's base stats, which FitPerformance reads but does not change.
void PerformanceTuning::Cars::describe(engine::fields_of<Cars>& f) {
    f.field("CarName", &Cars::CarName)
        .field("CarEngine", &Cars::CarEngine)
        .field("CarTurbo", &Cars::CarTurbo)
        .field("CarBrake", &Cars::CarBrake)
        .field("Torque", &Cars::Torque)
        .field("HorsePower", &Cars::HorsePower)
        .field("BrakeTorque", &Cars::BrakeTorque);
}

// Returns null when the selected car has no entry, so callers must test the result. on_update asks
// every frame, and remembering the last missing index keeps the warning from repeating each time.
// Only one index is remembered: missing cars 5, 6 and 5 again log three warnings.
PerformanceTuning::Cars* PerformanceTuning::shown_car() {
    if (garage::in_list(CarSelected, car.size())) return &car[static_cast<std::size_t>(CarSelected)];
    if (missing_car_logged_ != CarSelected) {
        missing_car_logged_ = CarSelected;
        engine::debug_log::warning("PerformanceTuning: car " + std::to_string(CarSelected) + " has no entry among the " +
                                   std::to_string(car.size()) + " of car; the shop shows nothing");
    }
    return nullptr;
}

// Hands out the address of the live index, so NextLevel and PreviousLevel change the member
// through it. Outside categories 0 to 2 there is no index and the result is null.
int* PerformanceTuning::browsed(int category) {
    switch (category) {
        case 0: return &EngineLevelSelected;
        case 1: return &TurboLevelSelected;
        case 2: return &BrakeLevelSelected;
        default: return nullptr;
    }
}

std::size_t PerformanceTuning::level_count(const Cars& c, int category) const {
    std::size_t n = 0;
    visit(c, category, [&](const auto& list, Upgrade) { n = list.size(); });
    return n;
}

void PerformanceTuning::play(const std::string& clip) {
    if (AuSource) AuSource->play_one_shot(clip);
}

// The selector has to be found before Load, which uses CarSelected for its keys and the selector's
// car for the stats. Setting PreviousCarSelected to the same car keeps the first update from
// loading a second time.
void PerformanceTuning::on_first_frame() {
    CarSelectorScript = object().get_component<CarSelector>();
    if (!CarSelectorScript) engine::debug_log::warning("PerformanceTuning: no CarSelector on " + object().path() + "; car 0 is shown");
    CarSelected = CarSelectorScript ? CarSelectorScript->CarSelected : 0;
    PreviousCarSelected = CarSelected;
    AuSource = object().get_component<engine::audio_source>();
    show_category_images();
    Load();
}

// Levels count from 0 in memory and from 1 on screen, so index 0 reads "Level 1".
void PerformanceTuning::show_level_text() {
    if (int* level = browsed(CategorySelected)) set_text(LevelText, "Level " + std::to_string(*level + 1));
}

// Fitted levels are keyed by the car's index, but purchases and stats by CarName. Reordering the
// cars would attach stored levels to other cars, and renaming one would cut it off from its
// purchases and stats.
void PerformanceTuning::Load() {
    Cars* c = shown_car();
    if (!c) return;
    const std::string& name = c->CarName;
    for (int category = 0; category < category_count; ++category) {
        visit(*c, category, [&](auto& list, Upgrade u) {
            const auto key = keys::LevelSelected(u, CarSelected);
            int level = read(prefs(), key);
            // A list shortened since the level was fitted: browse from the first level.
            if (!list.empty()) level = garage::entry_or_first(level, list.size(), "PerformanceTuning: stored " + key.text);
            else level = 0;
            *browsed(category) = level;
            // Sets the flag for every level from the store, overwriting any scene value; only a
            // stored 1 counts as bought.
            for (std::size_t i = 0; i < list.size(); ++i)
                list[i].Bought = read(prefs(), keys::Unlocked(u, name, static_cast<int>(i))) == 1;
        });
    }
    show_level_text();
    CarSelector::Cars* shown = CarSelectorScript ? CarSelectorScript->shown_car() : nullptr;
    if (!shown) return;
    // The selector's present stat is the fallback, so a car that never had an upgrade fitted keeps
    // its own value.
    shown->HorsePower = read(prefs(), keys::EngineStats(name), shown->HorsePower);
    shown->Torque = read(prefs(), keys::TurboStats(name), shown->Torque);
    shown->BrakeTorque = read(prefs(), keys::BrakeStats(name), shown->BrakeTorque);
}

void PerformanceTuning::on_update() {
    if (CarSelectorScript) CarSelected = CarSelectorScript->CarSelected;
    if (CarSelected != PreviousCarSelected) {
        PreviousCarSelected = CarSelected;
        Load();
    }
    // Reading the balance each frame picks up money spent or earned elsewhere. It also means a
    // change to Money that is not written to the store is lost once a balance has been stored.
    Money = read(prefs(), keys::Money, Money);
    set_text(MoneyText, std::to_string(Money) + " $");

    if (Cars* c = shown_car()) {
        const int level = *browsed(CategorySelected);
        visit(*c, CategorySelected, [&](auto& list, Upgrade) {
            if (!garage::in_list(level, list.size())) return;
            const auto& l = list[static_cast<std::size_t>(level)];
            if (!l.Bought) {
                set_text(PerformancePrice, std::to_string(l.price) + " $");
                tuning::show(Buy, true);
                tuning::show(Fit, false);
            } else {
                set_text(PerformancePrice, "");
                tuning::show(Fit, true);
                tuning::show(Buy, false);
            }
        });
    }
    // The sliders read the selector's copy of the stats, so a newly fitted level shows at the next
    // update without extra signalling.
    if (CarSelector::Cars* shown = CarSelectorScript ? CarSelectorScript->shown_car() : nullptr) {
        if (CarTorqueUI) CarTorqueUI->set_value(shown->Torque);
        if (CarHpUI) CarHpUI->set_value(shown->HorsePower);
        if (CarBrakeUI) CarBrakeUI->set_value(shown->BrakeTorque);
    }
}

void PerformanceTuning::show_category_images() {
    const int n = static_cast<int>(CategoryImage.size());
    const int c = CategorySelected;
    set_sprite(CategoryImageUI, CategoryImage, c);
    // Both neighbours wrap around: with three pictures and category 2, next is 0 and previous is
    // 1; with category 0, previous is 2.
    set_sprite(NextCategoryImageUI, CategoryImage, c + 1 <= 2 && c + 1 < n ? c + 1 : 0);
    set_sprite(PreviuosCategoryImageUI, CategoryImage, c - 1 >= 0 ? c - 1 : n - 1);
}

void PerformanceTuning::NextCategory() {
    play(ButtonSound);
    const int n = static_cast<int>(CategoryImage.size());
    ++CategorySelected;
    // Only three categories have levels, whatever the picture count.
    if (CategorySelected >= n || CategorySelected >= category_count) CategorySelected = 0;
    show_category_images();
    show_level_text();
}

void PerformanceTuning::PreviousCategory() {
    play(ButtonSound);
    const int n = std::min(static_cast<int>(CategoryImage.size()), category_count);
    --CategorySelected;
    // With three pictures, stepping back from 0 gives -1 and lands on 2. With no pictures the
    // category stays at 0 instead of becoming -1.
    if (CategorySelected < 0 || CategorySelected >= n) CategorySelected = n > 0 ? n - 1 : 0;
    show_category_images();
    show_level_text();
}

void PerformanceTuning::NextLevel() {
    play(ButtonSound);
    Cars* c = shown_car();
    int* level = browsed(CategorySelected);
    if (!c || !level) return;
    const int n = static_cast<int>(level_count(*c, CategorySelected));
    ++*level;
    // Wraps past the last level: with four levels, 3 becomes 4 and then 0. An empty list also ends
    // at 0.
    if (*level >= n) *level = 0;
    show_level_text();
}

void PerformanceTuning::PreviousLevel() {
    play(ButtonSound);
    Cars* c = shown_car();
    int* level = browsed(CategorySelected);
    if (!c || !level) return;
    const int n = static_cast<int>(level_count(*c, CategorySelected));
    --*level;
    // With four levels, stepping back from 0 gives -1 and lands on 3; an empty list gives 0.
    if (*level < 0 || *level >= n) *level = n > 0 ? n - 1 : 0;
    show_level_text();
}

void PerformanceTuning::BuyPerformance() {
    Cars* c = shown_car();
    int* level = browsed(CategorySelected);
    if (!c || !level) return;
    visit(*c, CategorySelected, [&](auto& list, Upgrade u) {
        if (!garage::in_list(*level, list.size())) return;
        auto& l = list[static_cast<std::size_t>(*level)];
        // Widening to 64 bits keeps the subtraction from overflowing. A balance equal to the price
        // is enough: 5000 - 5000 is 0, which is not below 0.
        if (std::int64_t{Money} - l.price < 0) {
            tuning::show(NotMoney, true);
            if (Blur) Blur->set_enabled(true);
            play(NotMoneySound);
            return;
        }
        Money = saturating_add(Money, -std::int64_t{l.price});
        // The balance must reach the store here, because the next on_update reads it back and
        // would otherwise restore the old amount.
        write(prefs(), keys::Money, Money);
        l.Bought = true;
        write(prefs(), keys::Unlocked(u, c->CarName, *level), 1);
        tuning::show(Buy, false);
        tuning::show(Fit, true);
        play(BuySound);
    });
}

void PerformanceTuning::FitPerformance() {
    if (!FitSound.empty()) {
        // The sounds take turns: three clips play as 0, 1, 2, 0. The range test comes first
        // because FSTP is used as an index right after it.
        if (!garage::in_list(FSTP, FitSound.size())) FSTP = 0;
        play(FitSound[static_cast<std::size_t>(FSTP)]);
        ++FSTP;
        if (FSTP == static_cast<int>(FitSound.size())) FSTP = 0;
    }
    Cars* c = shown_car();
    int* level = browsed(CategorySelected);
    CarSelector::Cars* shown = CarSelectorScript ? CarSelectorScript->shown_car() : nullptr;
    if (!c || !level || !shown) return;
    const std::string& name = c->CarName;
    // A negative level would turn into a huge index here, so each case checks the signed level
    // against its own list before using i.
    const std::size_t i = static_cast<std::size_t>(*level);
    switch (CategorySelected) {
        case 0:
            if (!garage::in_list(*level, c->CarEngine.size())) return;
            write(prefs(), keys::EngineLevelSelected(CarSelected), EngineLevelSelected);
            // Starts from this shop's base value, not the selector's current stat, so refitting
            // does not pile up: base 200 with bonus 30 gives 230, and then fitting bonus 50 gives
            // 250.
            shown->HorsePower = c->HorsePower + c->CarEngine[i].HP;
            write(prefs(), keys::EngineStats(name), shown->HorsePower);
            break;
        case 1:
            if (!garage::in_list(*level, c->CarTurbo.size())) return;
            write(prefs(), keys::TurboLevelSelected(CarSelected), TurboLevelSelected);
            shown->Torque = c->Torque + c->CarTurbo[i].NM;
            write(prefs(), keys::TurboStats(name), shown->Torque);
            break;
        case 2:
            if (!garage::in_list(*level, c->CarBrake.size())) return;
            write(prefs(), keys::BrakeLevelSelected(CarSelected), BrakeLevelSelected);
            shown->BrakeTorque = c->BrakeTorque + c->CarBrake[i].BNM;
            write(prefs(), keys::BrakeStats(name), shown->BrakeTorque);
            break;
        default: break;
    }
}

void PerformanceTuning::NotMoneyBack() {
    play(ButtonSound);
    if (Blur) Blur->set_enabled(false);
}

}  // namespace game
