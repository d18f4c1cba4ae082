#pragma once
// The performance shop beside the car selector (same object): engine, turbo and brake levels for
// the car the selector shows, each level bought with "Money" and then fitted. Fitting sets the
// selector car's stat to its base value plus that one level's bonus (never the sum of levels)
// and stores level and stat; the selector's sliders show the stats.
//
// What the scene must hold: `car` in the selector's order, each with its key prefix, its level
// lists and base stats; three category pictures (sprite names); Buy / Fit buttons, the level and
// category arrows, and the notice with its close button (NotMoneyBack plus a SetActive).
// Faults kept off the player: a stored level outside the car's list (a shortened list) browses
// level 0 (logged); a selector car with no entry here, or an empty list, shows nothing and the
// buttons do nothing (logged).
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/state/keys.h"

namespace engine {
class game_object;
}

namespace game {

class CarSelector;

class PerformanceTuning final : public engine::component {
public:
    struct Engine {
        int price = 0;
        float HP = 0;
        bool Bought = false;
        static void describe(engine::fields_of<Engine>& f);
    };
    struct Turbo {
        int price = 0;
        float NM = 0;
        bool Bought = false;
        static void describe(engine::fields_of<Turbo>& f);
    };
    struct Brake {
        int price = 0;
        float BNM = 0;
        bool Bought = false;
        static void describe(engine::fields_of<Brake>& f);
    };
    struct Cars {
        std::string CarName;
        std::vector<Engine> CarEngine;
        std::vector<Turbo> CarTurbo;
        std::vector<Brake> CarBrake;
        float Torque = 0;  // base stats
        float HorsePower = 0;
        float BrakeTorque = 0;
        static void describe(engine::fields_of<Cars>& f);
    };

    // Scene settings, in declaration order.
    std::vector<Cars> car;
    engine::ui_text* LevelText = nullptr;
    engine::ui_text* PerformancePrice = nullptr;
    engine::game_object* Buy = nullptr;
    engine::game_object* Fit = nullptr;
    engine::game_object* NotMoney = nullptr;
    engine::ui_slider* CarTorqueUI = nullptr;
    engine::ui_slider* CarHpUI = nullptr;
    engine::ui_slider* CarBrakeUI = nullptr;
    int CategorySelected = 0;  // 0 engine, 1 turbo, 2 brake
    std::vector<std::string> CategoryImage;
    engine::ui_image* CategoryImageUI = nullptr;
    engine::ui_image* NextCategoryImageUI = nullptr;
    engine::ui_image* PreviuosCategoryImageUI = nullptr;
    engine::audio_source* AuSource = nullptr;  // taken from this object on the first frame
    std::string ButtonSound;
    std::string BuySound;
    std::string NotMoneySound;
    std::vector<std::string> FitSound;
    CarSelector* CarSelectorScript = nullptr;  // taken from this object on the first frame
    int CarSelected = 0;
    int PreviousCarSelected = 0;
    int EngineLevelSelected = 0;
    int TurboLevelSelected = 0;
    int BrakeLevelSelected = 0;
    int Money = 5000;  // the balance, and its value while "Money" was never stored
    engine::ui_text* MoneyText = nullptr;
    engine::component* Blur = nullptr;

    void on_first_frame() override;
    void on_update() override;

    void NextCategory();
    void PreviousCategory();
    void NextLevel();
    void PreviousLevel();
    void BuyPerformance();
    void FitPerformance();
    void NotMoneyBack();
    void Load();

    static constexpr int category_count = 3;

private:
    Cars* shown_car();
    int* browsed(int category);
    std::size_t level_count(const Cars& c, int category) const;
    void show_category_images();
    void show_level_text();
    void play(const std::string& clip);

    int FSTP = 0;  // the next Fit sound
    int missing_car_logged_ = -1;
};

}  // namespace game
