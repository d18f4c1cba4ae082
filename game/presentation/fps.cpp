#include "game/presentation/fps.h"

#include <cfenv>
#include <cmath>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/time_state.h"
#include "engine/ui.h"

namespace game {

std::string fps_label(float frames_per_second) {
    if (!std::isfinite(frames_per_second)) return "FPS :0";
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(static_cast<double>(frames_per_second));
    std::fesetround(old);
    return "FPS :" + std::to_string(engine::saturating_cast<int>(r));
}

void Fps::on_first_frame() {
    guiStyle.fontSize = 32;
    guiStyle.depth = 2;
    start_routine(measure());
}

// Waits count the frames' own time: the game's clock stands still while paused, and a wait on
// it begun before a pause would leave the last rate up for the whole pause instead of "Pause".
engine::routine Fps::measure() {
    for (;;) {
        if (time().time_scale() != 1) {
            label = "Pause";
            for (float waited = 0; waited < 0.5f;) {
                co_await engine::next_frame{};
                waited += time().unscaled_delta_time();
            }
            continue;
        }
        for (float waited = 0; waited < 0.1f;) {
            co_await engine::next_frame{};
            waited += time().unscaled_delta_time();
        }
        const float dt = time().unscaled_delta_time();
        if (dt > 0) count = 1.0f / dt;
        label = fps_label(count);
        for (float waited = 0; waited < 0.5f && time().time_scale() == 1;) {
            co_await engine::next_frame{};
            waited += time().unscaled_delta_time();
        }
    }
}

void Fps::on_late_update() {
    if (auto* t = object().get_component<engine::ui_text>()) {
        t->text = label;
        t->font_size = guiStyle.fontSize;
    }
}

void fpss::on_first_frame() { app().set_target_frame_rate(500); }

}  // namespace game
