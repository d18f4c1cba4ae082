#pragma once
// What a race on a track leaves behind, for the garage: the player's car pays for its knocks and
// earns by its place.
//
// While the race runs, every knock of the player's car's body lowers its condition (CarName +
// "_Life", 100 = intact, the repair shop's key): by ContactDamage for a knock at ContactSpeed m/s
// or more, by CrashDamage at CrashSpeed or more, never below 0 (the floor scraping the road it
// drives on is no knock). The car's CarName is the one the
// track's CarSpawner holds for the car it made. Knocks after the finish, when the car drives
// itself, cost nothing.
//
// When the player's race is finished: Prizes[place - 1] is paid into "Money" (read with
// StartMoney while never stored, as the car selector shows it); the lap becomes the track's best
// ("BestTime" + the scene's build index) when it beats the stored one or none is stored; the
// stars ("LevelStar" + the build index: 3 for a win, 2 for second, 1 else) and the track's best
// score (TrackNumber + "TrackScore": the most one race on it paid) rise when beaten. The finish
// panel shows the place, the prize, the lap and the best lap.
#include <vector>

#include "engine/component.h"

namespace engine {
class game_object;
class ui_text;
}  // namespace engine
namespace platform {
class race_vehicle;
}

namespace game {

class CarSpawner;

class RaceResult final : public engine::component {
public:
    std::vector<int> Prizes{6000, 3000, 1500, 500};
    int StartMoney = 50000;
    int TrackNumber = 0;  // the track's place in the garage's track list
    float ContactSpeed = 2.5f;
    float ContactDamage = 5;
    float CrashSpeed = 9;
    float CrashDamage = 20;
    engine::game_object* FinishPanel = nullptr;
    engine::ui_text* PlaceText = nullptr;
    engine::ui_text* PrizeText = nullptr;
    engine::ui_text* LapText = nullptr;
    engine::ui_text* BestLapText = nullptr;
    engine::game_object* NewBest = nullptr;  // shown when this lap became the best
    engine::ui_text* ConditionText = nullptr;  // the HUD's "CAR 85%"

    void on_update() override;

    // The prize for a place (1 = first); 0 past the list.
    int prize_for(int place) const;
    static int stars_for(int place) { return place == 1 ? 3 : (place == 2 ? 2 : 1); }

private:
    void take_knocks(platform::race_vehicle& car);
    void finish(platform::race_vehicle& car);
    void show_condition();

    CarSpawner* spawner_ = nullptr;
    bool paid_ = false;
    bool knocks_seen_ = false;
    unsigned long long impacts_ = 0;
    float condition_ = -1;  // as last read or written; below 0 before
};

}  // namespace game
