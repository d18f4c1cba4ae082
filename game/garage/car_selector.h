#pragma once
// The garage's car list: browse with previous/next (or the arrow keys), buy the browsed car out
// of "Money" and select an owned one as "CarSelected", which the race tracks place. Three stat
// bars glide towards the browsed car's torque, horse power and brake torque (the performance
// shop on the same object writes those stats).
//
// What the scene must hold: one CarSelector on the screen object, which also holds the
// AudioSource its sounds play on; `car` lists each car's display model (`carObj`, only the
// browsed one is shown), price and stats. Buy -> BuyFunc, Select -> SelectFunc, arrows -> Next /
// Previous, the back button -> BackFunc, the popup's close -> NotMoneyBack plus a SetActive that
// hides NotMoney.
// Faults kept off the player: a stored "CarSelected" outside the list (or a browsed index the
// scene set outside it) shows car 0 and is logged; an empty list shows nothing and the buttons
// do nothing.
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

class CarSelector final : public engine::component {
public:
    struct Cars {
        std::string name;
        engine::game_object* carObj = nullptr;
        int price = 0;
        bool Unlocked = false;  // replaced from the store on load
        float Torque = 0;
        float HorsePower = 0;
        float BrakeTorque = 0;
        static void describe(engine::fields_of<Cars>& f);
    };

    // Scene settings, in declaration order.
    std::vector<Cars> car;
    engine::ui_text* Locked = nullptr;
    engine::ui_text* CarName = nullptr;
    engine::ui_text* CarPrice = nullptr;
    engine::game_object* Buy = nullptr;
    engine::game_object* Select = nullptr;
    engine::game_object* NotMoney = nullptr;
    engine::ui_slider* CarTorqueUI = nullptr;
    engine::ui_slider* CarHpUI = nullptr;
    engine::ui_slider* CarBrakeUI = nullptr;
    int CarSelected = 0;
    int TotalCar = 0;
    int StartMoney = 50000;  // the balance shown while "Money" was never stored
    int Money = 5000;
    engine::ui_text* MoneyText = nullptr;
    engine::audio_source* AuSource = nullptr;  // taken from this object on the first frame
    std::string ButtonSound;
    std::string BuySound;
    std::string NotMoneySound;
    engine::component* Blur = nullptr;

    void on_first_frame() override;
    void on_update() override;

    void Next();
    void Previous();
    void genBut();
    void BuyFunc();
    void SelectFunc();
    void BackFunc();
    void NotMoneyBack();
    void Load();

    // The browsed car's record; null while the list is empty. Valid until the list changes.
    Cars* shown_car();

private:
    void play(const std::string& clip);
    void show_only_selected();
    int stored_selection();
    void keep_browsed_in_list();
};

}  // namespace game
