#include "game/missions/fuel_buy_script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/math.h"
#include "game/missions/fuel_rules.h"
#include "game/menu/number_text.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {
namespace {

void warn(const std::string& text) { engine::debug_log::warning("FuelBuyScript: " + text); }

}  // namespace

void FuelBuyScript::on_update() { fuel_panel_step(); }

void FuelBuyScript::FuelPanelAc() {
    if (!fuelCountSlider) {
        warn("no fuelCountSlider; the fuel panel stays closed");
        return;
    }
    firstFuel = read(prefs(), keys::SavedFuel);
    // Until the panel's first step the target is the tank itself: a buy pressed at once must not
    // store the level left from an earlier opening (or 0) as the tank.
    lastFuel = firstFuel;
    isFuelOpen = true;
    fuelCountSlider->set_value(firstFuel);
    show(FuelPanel, true, "FuelPanel");
}

void FuelBuyScript::FuelPanelKapat() {
    isFuelOpen = false;
    show(FuelPanel, false, "FuelPanel");
}

void FuelBuyScript::buyFuelButton() {
    if (!isFuelOpen) {
        warn("buy pressed with the panel closed; nothing bought");
        return;
    }
    if (!fuelCountSlider) {
        warn("no fuelCountSlider; nothing bought");
        return;
    }
    float litres = fuelCountSlider->value - firstFuel;
    if (!(litres >= 0)) {
        // Dragged below the tank and not yet snapped back: that would be a negative price, money
        // paid out for fuel taken away. (Not a number at all buys nothing either.)
        warn("the slider is below the tank; buying nothing at no charge");
        litres = 0;
    }
    // A price beyond any balance (a damaged tank level far below 0, say) is simply too dear.
    const int price = engine::saturating_cast<int>(std::floor(litres * litre_price));
    const std::int32_t balance = read(prefs(), keys::GameScore);
    if (price >= balance) {
        show(notEnoughMoney, true, "notEnoughMoney");
        return;
    }
    FuelPanelKapat();
    add_stored(prefs(), keys::GameScore, -std::int64_t{price});
    write(prefs(), keys::SavedFuel, litres > 0 ? lastFuel : firstFuel);
    DrawFuelGauge();
}

void FuelBuyScript::DrawFuelGauge() { draw_fuel_gauge(prefs(), fuelImage, fuelPercentText); }

void FuelBuyScript::fuel_panel_step() {
    if (!isFuelOpen || !fuelCountSlider) return;
    step_fuel_panel(*fuelCountSlider, fuelLiters, fuelFiyat, {firstFuel, lastFuel, fuelMoney});
}

void FuelBuyScript::show(engine::game_object* o, bool on, const char* field) {
    if (o) o->set_active(on);
    else warn(std::string("no ") + field + " to " + (on ? "show" : "hide"));
}

}  // namespace game
