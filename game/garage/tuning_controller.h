#pragma once
// The tuning parts shop, a garage screen of the main-menu scene. On the vehicle the showroom
// shows (MainMenu::currentVehicleNumber) the player steps through seven part categories and
// their parts; each step puts the browsed part on the model. Buy pays the part's Price out of
// "GameScore", stores ownership under the vehicle's CarName and fits the part; Fit stores the
// browsed part as the vehicle number's fitted part of the open category; Back puts the fitted
// parts back. A part of Price 0 is the stock part, owned from the start; the fitted part reads
// "Fitted" (no FIT), another owned one "Owned" with FIT, one not owned "Locked" with its price.
//
// What the menu scene must hold:
//   - Each showroom vehicle model has its part objects as children, one object per part and
//     category, e.g. "<model>/Parts/FrontBumper/0" .. "/k", ".../RearBumper/i", ".../SideSkirt/i",
//     ".../Hood/i", ".../Roof/i", ".../Spoiler/i", and per wheel set i the objects
//     ".../Wheels/i/FR", "/RR", "/FL", "/RL" (always) and "/L1", "/R1", "/L2", "/R2" (extra axles,
//     only where the model has them). Part i of a list must be part i of the same vehicle's lists
//     in TuningLoader (level templates), since both read the same stored index. Every list needs
//     at least one part.
//   - One TuningController on the shop's screen object, which also holds the AudioSource the
//     shop plays its sounds on. Its fields:
//       TuningCar: entry n for showroom vehicle n, {"CarName", "FrontBumpers": [{"FrontBumper":
//         path, "Price": int}, ...], "RearBumpers", "SideSkirts", "Hoods", "Roofs", "spoilers",
//         "Wheels": [{"WheelFR", "WheelRR", "WheelFL", "WheelRL", "ExtraWheelL1", "ExtraWheelR1",
//         "ExtraWheelL22", "ExtraWheelR22": path or null, "Price": int}, ...]}. Vehicles sharing a
//         CarName share ownership.
//       mainMenu: the MainMenu object. colorPanel: hidden when a category opens. butonlar: the
//         previous/next part, Buy and Fit buttons' group, shown when a category opens.
//       CategoryImage: seven images, one per category (their count is the category count).
//       Locked, PartPrice: Text controls. Buy, Fit: the two buttons' objects. NotMoney: the
//         not-enough-money popup (inactive). Blur: the blur effect behind it, an object whose
//         first component is the effect; the shop only enables and disables it.
//       ButtonSound, BuySound, NotMoneySound: clip names; FitSound: clips played in turn.
//   - Wiring: seven category buttons -> OpenCategoryImage with arg 0..6; category arrows ->
//     NextTuningCategory / PreviousTuningCategory; part arrows -> NextTuningPart /
//     PreviousTuningPart; Buy -> BuyPart; Fit -> SelectTuningPart; the back button -> Back plus
//     "SetActive" calls closing the shop's panels; the popup's close button -> NotMoneyBack plus
//     a "SetActive" closing NotMoney.
// Faults kept off the player: a stored selection past its list shows part 0 (logged); a vehicle
// number without a TuningCar entry shows nothing and the buttons do nothing (logged once).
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

class MainMenu;

class TuningController final : public engine::component {
public:
    // One part of a category: its object on the model, its price, and whether it is owned
    // (always replaced from the store when the vehicle loads).
    struct FrontBumperParts {
        engine::game_object* FrontBumper = nullptr;
        int Price = 0;
        bool unlocked = false;
        static void describe(engine::fields_of<FrontBumperParts>& f);
    };
    struct RearBumperParts {
        engine::game_object* RearBumper = nullptr;
        int Price = 0;
        bool unlocked = false;
        static void describe(engine::fields_of<RearBumperParts>& f);
    };
    struct SideSkirtParts {
        engine::game_object* SideSkirt = nullptr;
        int Price = 0;
        bool unlocked = false;
        static void describe(engine::fields_of<SideSkirtParts>& f);
    };
    struct HoodsParts {
        engine::game_object* Hood = nullptr;
        int Price = 0;
        bool unlocked = false;
        static void describe(engine::fields_of<HoodsParts>& f);
    };
    struct RoofsParts {
        engine::game_object* Roof = nullptr;
        int Price = 0;
        bool unlocked = false;
        static void describe(engine::fields_of<RoofsParts>& f);
    };
    struct SpoilersParts {
        engine::game_object* Spoiler = nullptr;
        int Price = 0;
        bool unlocked = false;
        static void describe(engine::fields_of<SpoilersParts>& f);
    };
    struct WheelsParts {
        engine::game_object* WheelFR = nullptr;
        engine::game_object* WheelRR = nullptr;
        engine::game_object* WheelFL = nullptr;
        engine::game_object* WheelRL = nullptr;
        engine::game_object* ExtraWheelL1 = nullptr;  // extra axles: may be empty
        engine::game_object* ExtraWheelR1 = nullptr;
        engine::game_object* ExtraWheelL22 = nullptr;
        engine::game_object* ExtraWheelR22 = nullptr;
        int Price = 0;
        bool unlocked = false;
        static void describe(engine::fields_of<WheelsParts>& f);
    };
    // The part lists of one showroom vehicle, in category order.
    struct TuningCars {
        std::string CarName;  // prefix of the ownership keys
        std::vector<FrontBumperParts> FrontBumpers;
        std::vector<RearBumperParts> RearBumpers;
        std::vector<SideSkirtParts> SideSkirts;
        std::vector<HoodsParts> Hoods;
        std::vector<RoofsParts> Roofs;
        std::vector<SpoilersParts> spoilers;
        std::vector<WheelsParts> Wheels;
        static void describe(engine::fields_of<TuningCars>& f);
    };

    // Scene settings, in declaration order.
    std::vector<TuningCars> TuningCar;  // entry n: showroom vehicle n
    MainMenu* mainMenu = nullptr;
    engine::game_object* colorPanel = nullptr;
    engine::game_object* butonlar = nullptr;
    int TuningCarSelected = 0;
    int PreviousTuningCarSelected = 0;
    int CategorySelected = 0;
    std::vector<engine::ui_image*> CategoryImage;
    engine::ui_image* CategoryImageUI = nullptr;                // not used by the shop
    std::vector<engine::game_object*> CategoryImageUpdate;      // not used by the shop
    // The browsed part of each category on the shown vehicle.
    int FrontBumperSelected = 0;
    int RearBumperSelected = 0;
    int SideSkirtSelected = 0;
    int HoodSelected = 0;
    int RoofSelected = 0;
    int SpoilerSelected = 0;
    int WheelSelected = 0;
    int Money = 5000;  // "GameScore" as read this frame
    engine::ui_text* MoneyText = nullptr;  // not used by the shop
    engine::ui_text* Locked = nullptr;
    engine::ui_text* PartPrice = nullptr;
    engine::game_object* Buy = nullptr;
    engine::game_object* Fit = nullptr;
    engine::game_object* NotMoney = nullptr;
    engine::audio_source* AuSource = nullptr;  // taken from this object on the first frame
    std::string ButtonSound;
    std::string BuySound;
    std::string NotMoneySound;
    std::vector<std::string> FitSound;
    engine::component* Blur = nullptr;

    static constexpr int category_count = 7;

    void on_first_frame() override;
    void on_update() override;

    // Operations bound to the screen's buttons.
    void OpenCategoryImage(int currentCategoryIndex);
    void NextTuningCategory();
    void PreviousTuningCategory();
    void NextTuningPart();
    void PreviousTuningPart();
    void BuyPart();
    void SelectTuningPart();
    void Back();
    void NotMoneyBack();

    void Load();
    void ShowParts();

    // The browsed index of category 0..6 (the seven ...Selected fields); null outside.
    int* browsed(int category);
    int shop_actions() const { return reklamsayisi; }

private:
    TuningCars* shown_car();
    void step_part(int by);
    void play(const std::string& clip);

    int reklamsayisi = 0;  // shop actions; nothing reads it yet
    int FSTP = 0;          // the next Fit sound
    int missing_car_logged_ = -1;
};

}  // namespace game
