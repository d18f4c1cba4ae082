/*
 * Runs the level's clock while the finish panel is hidden and, on the first frame it shows,
 * settles the result once: best time, stars, panel text and a log line. written_ is set first, so
 * later frames neither count nor store.
 */
#include "game/level/level_record.h"

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time_state.h"
#include "engine/ui.h"
#include "game/level/format_seconds_script.h"
#include "game/state/keys.h"

namespace game {

// With ParTime 60, a finish at 60 s earns 3 stars, at 90 s 2 and at 90.1 s 1; both limits are
// inclusive.
int LevelRecord::stars_for(float seconds) const {
    if (seconds <= ParTime) return 3;
    return seconds <= ParTime * 1.5f ? 2 : 1;
}

void LevelRecord::on_update() {
    if (written_) return;
    // A missing panel never counts as finished, so the clock just keeps running.
    if (!FinishPanel || !FinishPanel->active_in_hierarchy()) {
        elapsed_ += time().delta_time();
        return;
    }
    written_ = true;
    const int level = rt().active_scene()->build_index();
    const float best = read(prefs(), keys::BestTime(level));
    // A stored time that is no time (0, negative, not a number) is no record to keep.
    const bool record = !(std::isfinite(best) && best > 0) || elapsed_ < best;
    if (record) write(prefs(), keys::BestTime(level), elapsed_);
    const int stars = stars_for(elapsed_);
    if (read(prefs(), keys::LevelStar(level)) < stars) write(prefs(), keys::LevelStar(level), stars);
    const float shown = record ? elapsed_ : best;
    if (RecordText) RecordText->text = "BEST " + game::FormatSeconds(shown) + (record ? "  NEW!" : "");
    engine::debug_log::info("LevelRecord: level " + std::to_string(level) + " in " + std::to_string(elapsed_) + " s, " +
                            std::to_string(stars) + (stars == 1 ? " star" : " stars") + (record ? ", a new best" : ""));
}

}  // namespace game
