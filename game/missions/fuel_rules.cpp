/*
 * Turns the stored fuel level into the gauge, and a slider position into litres, price and target
 * level.
 */
#include "game/missions/fuel_rules.h"

#include "game/menu/number_text.h"
#include "game/state/keys.h"

namespace game {

void draw_fuel_gauge(const engine::store& store, engine::ui_image* fill, engine::ui_text* percent) {
    const float fuel = read(store, keys::SavedFuel);
    // Doubling and dividing by 100 equals level / 50: 20 litres fill 0.4 and read 40%.
    if (fill) fill->set_fill_amount((fuel + fuel) / 100.0f);
    if (percent) percent->text = FormatF0(fuel * 100.0f / full_tank) + "%";
}

void step_fuel_panel(engine::ui_slider& slider, engine::ui_text* litres_text, engine::ui_text* price_text,
                     fuel_choice choice) {
    if (choice.firstFuel > slider.value) {
        // The player can't choose a level below the tank; the texts keep their values this frame.
        slider.set_value(choice.firstFuel);
        return;
    }
    const float litres = slider.value - choice.firstFuel;
    if (litres_text) litres_text->text = FormatF0(litres) + " lt";
    if (price_text) price_text->text = FormatF0(litres * litre_price) + " $";
    // The fields of choice are references, so these writes reach the caller although it is passed
    // by value: tank 20 and slider 32 give money 60 and target 32.
    choice.fuelMoney = litres * litre_price;
    choice.lastFuel = slider.value;
}

}  // namespace game
