/*
 * Polls the keyboard each frame to open or close a console, and runs the code typed there when
 * Return is pressed. on_update mirrors the field's text into Cheat before calling CheckCheat,
 * which compares only that copy. The money and erase codes close the console, the menu code leaves
 * it open, and other input gets a reply in the field.
 */
#include "game/missions/cheat_controller.h"

#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {

namespace {
constexpr const char* shortcut_held = "left ctrl";
constexpr const char* shortcut_key = "\\";
constexpr const char* check_key = "return";
constexpr const char* test_code = "TrueTricks ;P";
}  // namespace

void CheatController::on_update() {
    const bool shortcut = input().key(shortcut_held) && input().key_down(shortcut_key);
    if (shortcut) Enabled = !Enabled;
    if (CheatUI) CheatUI->set_active(Enabled);
    if (!Enabled && CheatField) CheatField->set_text("");
    Cheat = CheatField ? CheatField->text : std::string();
    if (input().key_down(check_key)) CheckCheat();
    // The shortcut also brings up the menu canvas, but only while CanvasEnabled is false; closing
    // the console doesn't hide it again, only the menu code does.
    if (!CanvasEnabled && shortcut && MenuCanvas) {
        MenuCanvas->set_active(true);
        CanvasEnabled = true;
    }
}

void CheatController::CheckCheat() {
    if (Cheat == test_code) {
        answer("Ok, This Works.");
    } else if (Cheat == CodeAddMoney) {
        PlayerMoney = read(prefs(), keys::Money);
        moneyToAdd = saturating_add(moneyToAdd, PlayerMoney);
        write(prefs(), keys::Money, moneyToAdd);
        engine::debug_log::info("CheatController: the money code set Money to " + std::to_string(moneyToAdd));
        close_console();
    } else if (Cheat == CodeEraseMemory) {
        engine::debug_log::warning("CheatController: the erase code erased every stored key");
        prefs().delete_all();
        close_console();
    } else if (Cheat == CodeMenuScreen) {
        CanvasEnabled = !CanvasEnabled;
        if (MenuCanvas) MenuCanvas->set_active(CanvasEnabled);
    } else {
        answer("Not Lucky :(");
    }
}

// Repeats the hiding and clearing of on_update because that part of the frame has already run by
// the time a code is checked.
void CheatController::close_console() {
    Enabled = false;
    if (CheatUI) CheatUI->set_active(false);
    if (CheatField) CheatField->set_text("");
    Cheat.clear();
}

// The reply replaces the typed text, so a second Return without editing checks the reply itself as
// a code.
void CheatController::answer(const std::string& text) {
    if (CheatField) CheatField->set_text(text);
    Cheat = text;
}

}  // namespace game
