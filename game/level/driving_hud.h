#pragma once
// The driver's readouts on the level's canvas, beside CanvasControl: speedometer (km/h), engine
// speed and gear; what to do next in words, with an arrow and the distance to where it is done
// (the next waiting bus stop, a fuel point when the tank runs low, the finish zone); and short
// notices of what the rules just did (a fare paid at a stop, a red light driven through) and a
// warning for a pedestrian knocked down (never a reward). It only
// reads the game: no balance, fuel or progress changes here.
//
// What a level scene holds for it (the generator's names):
//   Canvas                      DrivingHud, with hud "Canvas" (its CanvasControl)
//     Dashboard/Speed           Text: the speed, whole km/h
//     Dashboard/Rpm, RpmBar     Text "2400 rpm"; Image filled by rpm / the engine's top rpm
//     Dashboard/Gear            Text: "R", or the forward gear
//     Objective/Text            Text: the objective of the moment
//     Objective/Arrow           Image whose sprite becomes "arrow0".."arrow7": eight directions,
//                               clockwise from straight ahead of the vehicle (screen up)
//     Objective/Distance        Text "120 m"
//     Notice, Notice/Text       shown for a few seconds with its text
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace game {

class BidonControl;
class CanvasControl;
class Finish;
class LoadPessenger;

class DrivingHud final : public engine::component {
public:
    static constexpr float low_fuel = 8;          // litres: below this the objective is a fuel point
    static constexpr float near_finish = 20;      // metres: "park" rather than "drive to"
    static constexpr float notice_seconds = 3.5f; // game time a notice stays up

    // Scene settings.
    CanvasControl* hud = nullptr;
    engine::ui_text* speedText = nullptr;
    engine::ui_text* rpmText = nullptr;
    engine::ui_image* rpmBar = nullptr;
    engine::ui_text* gearText = nullptr;
    engine::ui_text* objectiveText = nullptr;
    engine::ui_image* routeArrow = nullptr;
    engine::ui_text* distanceText = nullptr;
    engine::game_object* objectivePanel = nullptr;
    engine::game_object* noticePanel = nullptr;
    engine::ui_text* noticeText = nullptr;

    void on_first_frame() override;
    void on_update() override;

    // The speedometer's text for a speed along the heading (negative backwards).
    static std::string speed_text(float kmh);
    static std::string gear_text(int gear);
    // Which of eight arrows points from a vehicle facing `forward` to `to_target`: 0 straight
    // ahead, 2 right, 4 behind, 6 left (only the ground plane counts).
    static int arrow_sector(engine::vec3 forward, engine::vec3 to_target);

    // Read-only views.
    const std::string& objective() const { return objective_; }
    bool has_target() const { return hasTarget_; }
    engine::vec3 target() const { return target_; }

private:
    struct stop_seen {
        LoadPessenger* stop;
        bool waiting;  // its group was showing at the last frame
    };
    void update_dashboard();
    void update_objective();
    // What the objective looks for in the scene, found again only when objects come or go; each
    // frame only checks which of them are active.
    void refresh_lookups();
    void update_notices();
    void notice(std::string text);

    std::vector<stop_seen> stops_;
    const LoadPessenger* lastStop_ = nullptr;  // compared with stops_ only, never followed
    struct scene_lookups {
        const engine::scene* scene = nullptr;
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<Finish*> finishes;  // every one, in scene order, inactive ones too
        std::vector<BidonControl*> fuel_points;
        std::vector<engine::game_object*> cameras;  // tagged "MainCamera"
    };
    scene_lookups lookups_;
    int redLightsSeen_ = 0;
    int pedestriansHitSeen_ = 0;
    float noticeLeft_ = 0;
    std::string objective_;
    bool hasTarget_ = false;
    engine::vec3 target_{};
};

}  // namespace game
