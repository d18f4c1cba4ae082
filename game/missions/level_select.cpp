#include "game/missions/level_select.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "game/state/keys.h"

namespace game {

namespace {

constexpr float night_save_delay = 0.3f;
constexpr int night_on = 3;

// The shortest text that reads back as the same float ("12", "1.5").
std::string float_text(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

std::string padded(float v, const std::string& text) { return v < 10 ? "0" + text : text; }

}  // namespace

std::string best_time_label(float minutes, float seconds) {
    return padded(minutes, float_text(minutes)) + ":" + padded(seconds, float_text(std::floor(seconds)));
}

void LevelSelect::on_first_frame() {
    const engine::store& store = prefs();
    temp = read(store, keys::LevelNum(vehicleType));
    // A negative count hides nothing; one above the number of locks opens them all.
    for (std::size_t i = 0; i < Locks.size() && static_cast<long long>(i) < temp; ++i)
        if (Locks[i]) Locks[i]->set_active(false);
    if (nightMode) nightMode->set_is_on(read(store, keys::NightMode) == night_on);
    for (std::size_t i = 0; i < bestTime.size(); ++i) {
        if (!bestTime[i]) continue;
        const int level = static_cast<int>(i);
        bestTime[i]->text = best_time_label(read(store, keys::Minutes(vehicleType, level)),
                                            read(store, keys::Seconds(vehicleType, level)));
    }
}

void LevelSelect::LoadLevel(int id) {
    if (id >= temp) {
        engine::debug_log::info("LevelSelect: level " + std::to_string(id) + " is locked (" + std::to_string(temp) +
                                " open)");
        return;
    }
    if (id < 0) {
        // The list has no level before the first; storing it would send the level loader past its layouts.
        engine::debug_log::warning("LevelSelect: no level " + std::to_string(id) + "; nothing chosen");
        return;
    }
    write(prefs(), keys::LevelID(vehicleType), id);
    if (CarSelectMenu) CarSelectMenu->set_active(true);
    if (LevelSelectMenu) LevelSelectMenu->set_active(false);
}

void LevelSelect::SetNightMode() { start_routine(SaveNightMode()); }

engine::routine LevelSelect::SaveNightMode() {
    co_await engine::wait_seconds{night_save_delay};
    // The toggle's state at the end of the wait, not at the change.
    write(prefs(), keys::NightMode, nightMode && nightMode->is_on ? night_on : 0);
}

}  // namespace game
