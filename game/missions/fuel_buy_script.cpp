#include "game/missions/fuel_buy_script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "game/menu/number_text.h"
#include "game/state/keys.h"

namespace game {
namespace {

void warn(const std::string& text) { engine::debug_log::warning("FuelBuyScript: " + text); }

void set_text(engine::ui_text* t, std::string text) {
    if (t) t->text = std::move(text);
}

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
    if (litres < 0) {
        // Dragged below the tank and not yet snapped back: that would be a negative price, money
        // paid out for fuel taken away.
        warn("the slider is below the tank; buying nothing at no charge");
        litres = 0;
    }
    const int price = static_cast<int>(std::floor(litres * litre_price));
    const std::int32_t balance = read(prefs(), keys::GameScore);
    if (price >= balance) {
        show(notEnoughMoney, true, "notEnoughMoney");
        return;
    }
    FuelPanelKapat();
    write(prefs(), keys::GameScore, balance - price);
    write(prefs(), keys::SavedFuel, litres > 0 ? lastFuel : firstFuel);
    DrawFuelGauge();
}

void FuelBuyScript::DrawFuelGauge() {
    const float fuel = read(prefs(), keys::SavedFuel);
    if (fuelImage) fuelImage->set_fill_amount((fuel + fuel) / 100.0f);
    set_text(fuelPercentText, FormatF0(fuel * 100.0f / full_tank) + "%");
}

void FuelBuyScript::fuel_panel_step() {
    if (!isFuelOpen || !fuelCountSlider) return;
    if (firstFuel > fuelCountSlider->value) {
        // The player can't choose a level below the tank; the texts keep their values this frame.
        fuelCountSlider->set_value(firstFuel);
        return;
    }
    const float litres = fuelCountSlider->value - firstFuel;
    set_text(fuelLiters, FormatF0(litres) + " lt");
    set_text(fuelFiyat, FormatF0(litres * litre_price) + " $");
    fuelMoney = litres * litre_price;
    lastFuel = fuelCountSlider->value;
}

void FuelBuyScript::show(engine::game_object* o, bool on, const char* field) {
    if (o) o->set_active(on);
    else warn(std::string("no ") + field + " to " + (on ? "show" : "hide"));
}

}  // namespace game
