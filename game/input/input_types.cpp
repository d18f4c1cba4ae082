/*
 * Registers the touch, keyboard and on-foot components under string names, together with the
 * fields and operations that can be reached by name. A member that is not listed has to be filled
 * by the component itself.
 */
#include "game/input/input_types.h"

#include "engine/type_registry.h"
#include "game/input/camera_drag_area.h"
#include "game/input/cursor_script.h"
#include "game/input/hold_key.h"
#include "game/input/mobile_control2.h"
#include "game/input/run_button.h"
#include "game/level/character_control.h"
#include "game/level/enter_exit_car.h"
#include "platform/character/character_vehicle_switcher.h"

namespace game {

void register_input_types(engine::type_registry& types) {
    // Of the object pointers only player is listed: on_created finds the sticks, camera and
    // controller from the panel and from player, so player must be set before it runs. It also
    // overwrites xyBase.
    types.add<MobileControl2>("MobileControl2")
        .field("toqueAnalogic", &MobileControl2::toqueAnalogic)
        .field("toqueLook", &MobileControl2::toqueLook)
        .field("player", &MobileControl2::player)
        .field("inputVectorAnalogic", &MobileControl2::inputVectorAnalogic)
        .field("inputVectorLook", &MobileControl2::inputVectorLook)
        .field("speed", &MobileControl2::speed)
        .field("straffe", &MobileControl2::straffe)
        .field("translation", &MobileControl2::translation)
        .field("xyBase", &MobileControl2::xyBase);
    // The operation has the same name that on_first_frame passes to invoke. chaseCamera is not
    // listed, as the lookup fills it.
    types.add<CameraDragArea>("CameraDragArea").field("isPressing", &CameraDragArea::isPressing).op("cagır", &CameraDragArea::cagır);
    types.add<RunButton>("RunButton").field("keyPress", &RunButton::keyPress);
    types.add<CursorScript>("CursorScript")
        .field("Default", &CursorScript::Default)
        .field("Over", &CursorScript::Over)
        .field("OverUI", &CursorScript::OverUI)
        .op("OnUIEnter", &CursorScript::OnUIEnter)
        .op("OnUIExit", &CursorScript::OnUIExit);
    // Release lets go of whatever key names at that moment, so key must not change between Press
    // and Release.
    types.add<HoldKey>("HoldKey").field("key", &HoldKey::key).op("Press", &HoldKey::Press).op("Release", &HoldKey::Release);
    types.add<EnterExitCar>("EnterExitCar")
        .field("mobileControlPanel", &EnterExitCar::mobileControlPanel)
        .field("carControlPanel", &EnterExitCar::carControlPanel)
        .field("characterVehicleChanger", &EnterExitCar::characterVehicleChanger)
        .op("EnterExitCarFunction", &EnterExitCar::EnterExitCarFunction);
    types.add<CharacterControl>("CharacterControl")
        .field("speed", &CharacterControl::speed)
        .field("sensitivity", &CharacterControl::sensitivity);
}

}  // namespace game
