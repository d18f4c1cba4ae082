/*
 * Writes the passenger HUD's texts and shows its two alerts, each paired with a routine that hides
 * it after a wait. The helpers skip unset texts and objects, so a partly wired HUD still runs.
 */
#include "game/missions/passangers_ui.h"

#include <string>

#include "engine/log.h"
#include "game/state/keys.h"

namespace game {
namespace {

void set_text(engine::ui_text* t, std::string text) {
    if (t) t->text = std::move(text);
}

void set_active(engine::game_object* o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

void PassangersUI::on_first_frame() {
    // Overrides any count set in the scene.
    gettingPassenger = 0;
    set_text(insedePassengers, "0");
    if (!stopEnterBusST || !allertTextGameObject)
        engine::debug_log::warning("PassangersUI on " + object().path() + ": an alert object is unset; that alert shows nothing");
}

// Reads the balance anew each frame, so a change in the store shows without a call to this
// component.
void PassangersUI::on_update() { set_text(gameMoneyText, std::to_string(read(prefs(), keys::GameScore)) + "$"); }

void PassangersUI::SetAlertText(int gettingPassCount, int leavePassCount) {
    // Shows the count as it stands; the caller has to update gettingPassenger first.
    set_text(insedePassengers, std::to_string(gettingPassenger));
    set_text(gettingPass, std::to_string(gettingPassCount));
    set_text(leavePass, std::to_string(leavePassCount));
    set_active(allertTextGameObject, true);
    // Earlier routines are not cancelled: shown at 0 s and again at 2 s, the alert hides at 3.5 s,
    // not 5.5 s.
    start_routine(CloseAlertText(board_alert_seconds));
}

void PassangersUI::AlertStop() {
    set_active(stopEnterBusST, true);
    start_routine(CloseAlertStop(stop_alert_seconds));
}

engine::routine PassangersUI::CloseAlertText(float waitTime) {
    co_await engine::wait_seconds{waitTime};
    set_active(allertTextGameObject, false);
}

engine::routine PassangersUI::CloseAlertStop(float waitTime) {
    co_await engine::wait_seconds{waitTime};
    set_active(stopEnterBusST, false);
}

}  // namespace game
