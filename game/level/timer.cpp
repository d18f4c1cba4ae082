/*
 * Measures unscaled time since the first frame, so a time scale of 0 does not stop it, and
 * rewrites the label each frame.
 */
#include "game/level/timer.h"

#include <cmath>
#include <cstdio>

#include "engine/math.h"
#include "engine/time_state.h"

namespace game {

void Timer::on_first_frame() { starttime = static_cast<float>(time().unscaled_time()); }

void Timer::on_update() {
    timecount = static_cast<float>(time().unscaled_time()) - starttime;
    // 75.25 seconds splits into 1, 15 and 25, shown as "01 : 15 : 25".
    minutes = engine::saturating_cast<int>(std::floor(timecount / 60));
    seconds = engine::saturating_cast<int>(std::floor(std::fmod(timecount, 60.0f)));
    fraction = engine::saturating_cast<int>(std::floor(std::fmod(timecount * 100, 100.0f)));
    if (!timerLabel) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d : %02d : %02d", minutes, seconds, fraction);
    timerLabel->text = buf;
}

}  // namespace game
