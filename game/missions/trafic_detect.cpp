/*
 * Schedules opencube by its name string on the first frame; when it runs, it switches cube on or
 * logs a warning.
 */
#include "game/missions/trafic_detect.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void TraficDetect::on_first_frame() { invoke("opencube", delay_seconds); }

void TraficDetect::opencube() {
    if (cube) cube->set_active(true);
    else engine::debug_log::warning("TraficDetect on " + object().path() + ": no cube to switch on");
}

}  // namespace game
