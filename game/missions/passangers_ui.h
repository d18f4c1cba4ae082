#pragma once
// The passenger part of a bus level's HUD: the balance, the number on board, the alert shown on
// entering a stop and the alert that reports a boarding. Each alert hides itself after its time
// (game time: it waits while the game is paused). The on-board count lives only for the level.
//
// What a bus level's HUD canvas holds for it (the HUD canvas of game/level/canvas_control.h):
//   Canvas
//     PassengerUI               PassangersUI, with:
//                                 gameMoneyText "Canvas/PassengerUI/Money", insedePassengers
//                                 "Canvas/PassengerUI/OnBoard", stopEnterBusST
//                                 "Canvas/PassengerUI/StopAlert", allertTextGameObject
//                                 "Canvas/PassengerUI/BoardAlert", gettingPass
//                                 "Canvas/PassengerUI/BoardAlert/GotOn", leavePass
//                                 "Canvas/PassengerUI/BoardAlert/GotOff"
//       Money, OnBoard          Text
//       StopAlert               inactive; its labels are scene content
//       BoardAlert              inactive
//         GotOn, GotOff         Text
// PassangersUI must sit on an object that stays active all level: its alerts' routines end when
// it is switched off. One per level; the bus finds it by type.
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace game {

class PassangersUI final : public engine::component {
public:
    static constexpr float stop_alert_seconds = 2.5f;
    static constexpr float board_alert_seconds = 3.5f;

    // Scene settings, in declaration order.
    engine::ui_text* gameMoneyText = nullptr;
    engine::ui_text* insedePassengers = nullptr;
    int gettingPassenger = 0;  // on board; 0 at the start of every level
    engine::game_object* stopEnterBusST = nullptr;
    engine::game_object* allertTextGameObject = nullptr;
    engine::ui_text* gettingPass = nullptr;
    engine::ui_text* leavePass = nullptr;

    void on_first_frame() override;
    void on_update() override;

    // The boarding alert: the new count on board, who got on and who got off; hides in 3.5 s.
    void SetAlertText(int gettingPassCount, int leavePassCount);
    // The stop-entry alert; hides in 2.5 s.
    void AlertStop();
    // Each only hides its alert after the wait; an alert shown again meanwhile hides with it.
    engine::routine CloseAlertText(float waitTime);
    engine::routine CloseAlertStop(float waitTime);
};

}  // namespace game
