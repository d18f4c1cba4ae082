#include "game/missions/open_kapi.h"

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

namespace {
constexpr const char* open_parameter = "openKapi";
}

void OpenKapı::on_first_frame() { deger = false; }

void OpenKapı::OpenKapi() {
    // The animator is the door's state. Without it (or its parameter) the door still toggles on
    // deger, so the HUD and boarding keep working on a scene that lacks the animation.
    if (kapıAnimator && kapıAnimator->has_bool(open_parameter)) {
        deger = !kapıAnimator->get_bool(open_parameter);
        kapıAnimator->set_bool(open_parameter, deger);
    } else {
        engine::debug_log::warning("OpenKapı on " + object().path() + ": no animator with \"openKapi\"; the door toggles unanimated");
        deger = !deger;
    }
    if (source) source->play_one_shot(beepsound);
    else engine::debug_log::warning("OpenKapı on " + object().path() + ": no source to beep on");
}

}  // namespace game
