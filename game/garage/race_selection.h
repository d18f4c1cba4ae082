#pragma once
// The garage's track list: browse with previous/next (or the arrow keys), buy the browsed track
// out of "Money" and, once owned, Select loads its scene by name. The browsed track starts at
// the scene's TrackSelected every time; only purchases are stored.
//
// What the scene must hold: one RaceSelection on the screen object, with the AudioSource its
// sounds play on; `track` lists each track's name, scene, price and picture (a sprite name set
// on TrackImage). Buy -> BuyFunc, Select -> SelectFunc, arrows -> Next / Previous; the popup's
// button -> Back plus a SetActive hiding NotMoney.
// Faults kept off the player: a TrackSelected outside the list shows track 0 (logged); an empty
// list shows nothing and the buttons do nothing.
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

class RaceSelection final : public engine::component {
public:
    struct Tracks {
        std::string name;
        std::string SceneName;
        int price = 0;
        bool unlocked = false;  // replaced from the store on load
        std::string image;
        int BestScore = 0;      // replaced from the store on load
        static void describe(engine::fields_of<Tracks>& f);
    };

    // Scene settings, in declaration order.
    std::vector<Tracks> track;
    engine::ui_text* TrackName = nullptr;
    engine::ui_text* TrackPrice = nullptr;
    engine::ui_text* StateText = nullptr;
    engine::ui_text* BestScoreText = nullptr;
    engine::ui_image* TrackImage = nullptr;
    engine::game_object* Buy = nullptr;
    engine::game_object* Select = nullptr;
    engine::game_object* NotMoney = nullptr;
    int TrackSelected = 0;
    int TotalTrack = 0;
    int Money = 5000;  // the balance, and its value while "Money" was never stored
    engine::ui_text* MoneyText = nullptr;
    engine::audio_source* AuSource = nullptr;  // taken from this object on the first frame
    std::string ButtonSound;
    std::string BuySound;
    std::string NotMoneySound;
    engine::component* Blur = nullptr;
    // The shown track's best lap ("BestTime" + the track scene's build index), "-:--.--" for none.
    engine::ui_text* BestLapText = nullptr;

    void on_first_frame() override;
    void on_update() override;

    void Next();
    void Previous();
    void BuyFunc();
    void SelectFunc();
    void ActivateBlur();
    void Back();
    void Load();

    // The browsed track's record; null while the list is empty.
    Tracks* shown_track();

private:
    void play(const std::string& clip);
};

}  // namespace game
