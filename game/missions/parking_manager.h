#pragma once
// The parking space of a timed parking level, on the layout's object tagged "Manager": six zone
// flags (four corners, the vehicle's front and back markers), a four-second hold that finishes
// the level, collisions counted by the obstacles, an optional time limit, and the pay-out,
// unlock and best time written once at the finish.
//
// What a layout holds for it:
//   Manager            tag "Manager"; ParkingManager (and TimeDown, optionally)
//   Corner1..Corner4   static trigger boxes with ParkingTrigger tNum 1..4, tManager "…/Manager"
//   FrontZone/BackZone static trigger boxes with TriggerFrontBack (Front / Back)
//   obstacles          colliders with CollisionItem or CollisionItemCar
// and the vehicle carries non-trigger colliders on kinematic bodies tagged "Body", "Front" and
// "Back" (triggers see only bodies; a static collider is unseen by static zones).
#include <string>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "game/state/vehicle_type.h"

namespace game {

enum class TriggerType : int { Front = 0, Back = 1 };

class ParkingManager final : public engine::component {
public:
    static constexpr float hold_seconds = 4;

    // Scene settings and state, in declaration order.
    bool t1 = false, t2 = false, t3 = false, t0 = false;  // corners 2, 3, 4 and 1 occupied
    bool tFront = false, tBack = false;
    engine::game_object* FinishMenu = nullptr;
    engine::game_object* TimerCountMen = nullptr;
    engine::game_object* Controller = nullptr;
    engine::game_object* FailedMenu = nullptr;
    int CollisionScore0 = 3;
    int CollisionScore1 = 2;
    int CollisionScore2 = 1;
    int CollisionScore3 = 0;
    engine::ui_text* CountDownText = nullptr;
    engine::ui_text* CollistionCountText = nullptr;
    engine::ui_text* FinishScoreText = nullptr;
    int CollisionCount = 0;
    engine::mesh_renderer* ParkRenderer = nullptr;
    engine::game_object* Helper = nullptr;
    engine::audio_source* AlarmSound = nullptr;
    engine::game_object* star1 = nullptr;
    engine::game_object* star2 = nullptr;
    engine::game_object* star3 = nullptr;
    std::string clipSucces;
    std::string clipLost;
    bool timeLimit = false;
    engine::game_object* TimeDownMenu = nullptr;
    engine::ui_text* bestTime = nullptr;
    engine::ui_text* currentTime = nullptr;
    VehicleType vType = VehicleType::Car;
    engine::ui_text* _text = nullptr;
    float seconds = 59;
    float minutes = 0;

    void on_first_frame() override;
    void on_update() override;

    engine::routine SetUp();
    engine::routine CheckTimeToFinisheD();
    // The time limit's countdown, one frame of it.
    void TimeDown();
    // The time ran out: failure panel, and the manager stops.
    void TimeFailed();
    std::string ReadBestTime() const;
    std::string ReadCurrentTIme() const;

    // Sets the flag of corner zone tNum (1..4); other numbers do nothing.
    void set_corner(int tNum, bool occupied);
    bool all_flags() const { return t0 && t1 && t2 && t3 && tFront && tBack; }
    bool is_finish() const { return isFinish; }
    bool finished() const { return FinisheD; }
    bool paid() const { return Score; }
    // Finished or timed out: the attempt is over and nothing more counts.
    bool over() const { return FinisheD || timed_out_; }
    engine::audio_source* own_source() const { return As; }

    // "mm:ss" of a minutes and seconds pair, as the finish panel shows times.
    static std::string format_time(float minutes, float seconds);

private:
    void show_marking(bool occupied);
    void hide_play_controls();

    bool isFinish = false;
    bool FinisheD = false;
    bool Score = false;
    bool canLoadinnn = true;
    float endTime = 0;
    engine::audio_source* As = nullptr;
    bool timed_out_ = false;
};

}  // namespace game
