#pragma once
// A hidden developer console: Left Control + Backslash opens it over an input field; Return
// checks what was typed against a few codes (money, erase everything, a menu canvas, a test).
// It reacts to keyboard keys only, so a phone player never meets it.
#include <string>

#include "engine/component.h"

namespace engine {
class game_object;
class ui_input_field;
}  // namespace engine

namespace game {

class CheatController final : public engine::component {
public:
    engine::game_object* CheatUI = nullptr;
    bool Enabled = false;
    std::string Cheat;
    engine::ui_input_field* CheatField = nullptr;
    std::string CodeAddMoney = "CashWeNeedIt";
    int moneyToAdd = 5000;
    int PlayerMoney = 0;
    std::string CodeEraseMemory = "WipeAllMyDataClean";
    std::string CodeMenuScreen = "ShowUsWindow";
    engine::game_object* MenuCanvas = nullptr;
    bool CanvasEnabled = false;

    void on_update() override;
    void CheckCheat();

private:
    void close_console();
    void answer(const std::string& text);
};

}  // namespace game
