#pragma once
// The repair shop beside the car selector (same object): it follows the car the selector shows.
// A car whose stored condition (CarName + "_Life", 100 when missing) is below 90 opens the repair
// panel in place of the menu panel, priced by how damaged it is; Repair pays that price from
// "Money" and stores the condition 100.
//
// What the scene must hold: `Car` in the selector's order, each with its key prefix, at least
// three DamagePrice entries (light, medium, heavy) and its damage object; the repair panel
// (CarDamaged) and the menu panel (MainMenu) it replaces; Repair and Back buttons.
// Faults kept off the player: a selector car with no entry here, or a damage level outside the
// car's price list, is logged; the first price is used, and with no price the car can't be
// repaired (the button only plays the refusal).
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace engine {
class game_object;
}

namespace game {

class CarSelector;

class CarRepairSystem final : public engine::component {
public:
    struct Cars {
        std::string CarName;
        float CarLife = 100;  // 0..100, replaced from the store when the car loads
        std::vector<int> DamagePrice;
        engine::game_object* Damage = nullptr;
        static void describe(engine::fields_of<Cars>& f);
    };

    // Scene settings, in declaration order.
    std::vector<Cars> Car;
    CarSelector* CarSelectorScript = nullptr;  // taken from this object on the first frame
    int CarSelected = 0;
    int PreviousCarSelected = 0;
    int Money = 5000;
    int DamageLevel = 0;  // 0 light, 1 medium, 2 heavy
    engine::game_object* CarDamaged = nullptr;
    engine::game_object* MainMenu = nullptr;
    engine::ui_text* PlayerMoney = nullptr;
    engine::ui_text* RepairPrice = nullptr;
    engine::audio_source* AuSource = nullptr;  // taken from this object on the first frame
    std::string ButtonSound;
    std::string RepairSound;
    std::string NotMoneySound;

    void on_first_frame() override;
    void on_update() override;

    void Load();
    void Repair();
    void Back();

    // The damage level a condition gives, or level when the condition leaves it as it is (90 or
    // more: no damage; below 0: not a condition the table knows).
    static int level_for(float condition, int level);
    // The price of the current level for the shown car; -1 when it has no price at all.
    int price_now();

private:
    Cars* shown_car();
    void play(const std::string& clip);
    int missing_car_logged_ = -1;
};

}  // namespace game
