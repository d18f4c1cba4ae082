#pragma once
// The main menu's fuel shop: litres bought with "GameScore" at 5 per litre, charged as the floor
// of the price, into the stored tank ("SavedFuel"). A price equal to or above the balance is
// refused with the notEnoughMoney notice. A purchase redraws the menu's fuel gauge.
//
// What the menu scene (scene 0) holds for it, beside MainMenu:
//   FuelShop                    FuelBuyScript, with:
//     FuelPanel                   "MenuCanvas/FuelPanel" (the panel below)
//     fuelLiters, fuelFiyat       its "Liters" and "Price" Texts
//     fuelCountSlider             its "Slider"
//     fuelImage, fuelPercentText  the gauge MainMenu draws (the same Image and Text as its own
//                                 fuelImage and fuelPercentText)
//     notEnoughMoney              an inactive notice; what hides it again is the scene's
//   MenuCanvas
//     FuelOpen                  Button -> FuelShop.FuelPanelAc
//     FuelPanel                 inactive
//       Slider                  Slider, min 0, max 50 (a full tank)
//       Liters, Price           Text
//       Buy                     Button -> FuelShop.buyFuelButton
//       Close                   Button -> FuelShop.FuelPanelKapat
//       Video (optional)        Button -> <OdulluFuelADS object>.ShowAd (odullu_fuel_ads.h)
//     NotEnoughMoney            inactive
// Object names are free; only the wiring matters.
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace game {

class FuelBuyScript final : public engine::component {
public:

    // Scene settings, in declaration order.
    engine::game_object* FuelPanel = nullptr;
    engine::ui_text* fuelLiters = nullptr;
    engine::ui_text* fuelFiyat = nullptr;
    engine::ui_slider* fuelCountSlider = nullptr;
    engine::ui_image* fuelImage = nullptr;
    engine::ui_text* fuelPercentText = nullptr;
    engine::game_object* notEnoughMoney = nullptr;

    void on_update() override;

    // Operations bound to the panel's buttons.
    void FuelPanelAc();
    void FuelPanelKapat();
    void buyFuelButton();

    // The gauge from the stored level: fill = level / 50, text "NN%".
    void DrawFuelGauge();

    // Read-only views of the shop's own state.
    bool fuel_panel_open() const { return isFuelOpen; }
    float fuel_money() const { return fuelMoney; }
    float fuel_panel_start() const { return firstFuel; }
    float fuel_panel_target() const { return lastFuel; }

private:
    void fuel_panel_step();
    void show(engine::game_object* o, bool on, const char* field);

    float fuelMoney = 0;
    bool isFuelOpen = false;
    float lastFuel = 0;
    float firstFuel = 0;
};

}  // namespace game
