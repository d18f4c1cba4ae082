/*
 * Opens and closes the pause menu and freezes the game through the time scale, which every way out
 * sets back to 1. The small helpers accept unset panels and labels.
 */
#include "game/level/pause_men.h"

#include "engine/runtime.h"
#include "engine/scene_manager.h"
#include "engine/time_state.h"
#include "game/state/keys.h"

namespace game {
namespace {

constexpr const char* please_wait = "Please Wait...";

void show(engine::game_object* o, bool on) {
    if (o) o->set_active(on);
}

void set_text(engine::ui_text* t, const std::string& text) {
    if (t) t->text = text;
}

}  // namespace

void PauseMen::Pause() {
    show(PauseMenu, true);
    // The balance is read afresh on each pause.
    set_text(AllScore, "Total Score is :   " + std::to_string(read(prefs(), keys::Coins)));
    rt().time().set_time_scale(0);
}

void PauseMen::Resume() {
    show(PauseMenu, false);
    rt().time().set_time_scale(1);
}

void PauseMen::Retry() {
    set_text(LoadingText, please_wait);
    show(PauseMenu, false);
    // The scale lives in the runtime's clock, so it is restored before the load rather than left
    // at 0.
    rt().time().set_time_scale(1);
    scenes().load(scenes().current_name());
}

void PauseMen::Exit() {
    rt().time().set_time_scale(1);
    set_text(LoadingText, please_wait);
    scenes().load(garageName);
}

}  // namespace game
