#pragma once
// The vehicle choice between a parking level list and the level: browse one type's vehicles on a
// turntable (no wrap at the ends), buy one with "Coins" (a balance equal to the price buys), and
// start the chosen level, by day or night, with an owned one.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/state/vehicle_type.h"

namespace game {

class CarSelect final : public engine::component {
public:
    std::vector<engine::object_template> cars;  // the models of the type, by vehicle index
    engine::game_object* point = nullptr;        // where the model on display stands
    std::vector<int> Values;                     // price of each vehicle in "Coins"
    engine::game_object* Lock = nullptr;
    engine::game_object* Buy = nullptr;
    engine::game_object* Shop = nullptr;  // shown when the balance is too small
    engine::ui_text* TotalScore = nullptr;
    engine::ui_text* CarValue = nullptr;
    engine::game_object* Loading = nullptr;
    std::string LevelNameDay = "MainLevel";
    std::string LevelNameNight = "MainLevel";
    VehicleType vType = VehicleType::Car;

    void on_first_frame() override;

    void NextCar();
    void PrevCar();
    void SelectCar();
    void BuyCar();

    int shown_id() const { return ID; }
    engine::game_object* shown_model() const { return tempG; }

private:
    bool owned(int id) const;
    int price(int id) const;
    void show_model();
    void show_state();
    void browse_to(int id);

    int ID = 0;
    engine::game_object* tempG = nullptr;
};

}  // namespace game
