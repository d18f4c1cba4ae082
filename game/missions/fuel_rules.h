#pragma once
// What every fuel screen shares: the tank, the price, the gauge and the litre chooser.
#include "engine/store.h"
#include "engine/ui.h"

namespace game {

constexpr float full_tank = 50.0f;    // litres; gauges divide by this, not by a vehicle's own tank
constexpr float litre_price = 5.0f;   // money per litre

// The gauge drawn from the stored level: fill = level ÷ 50, text "<percent>%".
void draw_fuel_gauge(const engine::store& store, engine::ui_image* fill, engine::ui_text* percent);

// One frame of an open fuel panel: the slider is held at or above the tank; otherwise the litre
// and price texts, the money of the choice and the level chosen follow the slider.
struct fuel_choice {
    float& firstFuel;
    float& lastFuel;
    float& fuelMoney;
};
void step_fuel_panel(engine::ui_slider& slider, engine::ui_text* litres_text, engine::ui_text* price_text,
                     fuel_choice choice);

}  // namespace game
