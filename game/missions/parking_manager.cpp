/*
 * Decides how a timed parking attempt ends. Until the finish, on_update polls the six zone flags:
 * while all are set it shows the countdown and starts delayed checks, and the first check to pass
 * unlocks, pays, records the best time and opens the finish panel. The optional clock runs in the
 * same update and ends in TimeFailed instead. The update and the pending checks communicate
 * through isFinish, FinisheD and Score.
 */
#include "game/missions/parking_manager.h"

#include <charconv>
#include <cmath>

#include "engine/log.h"
#include "engine/material.h"
#include "engine/runtime.h"
#include "engine/time_state.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {
namespace {

constexpr const char* marking_property = "_Color";
constexpr engine::color occupied_colour{0, 1, 0, 1};
constexpr engine::color empty_colour{1, 1, 1, 1};
constexpr float setup_wait = 0.03f;

void show(engine::game_object* o, bool on) {
    if (o) o->set_active(on);
}

void set_text(engine::ui_text* t, std::string s) {
    if (t) t->text = std::move(s);
}

// A float as its shortest text: 1 for 1.0, 0.5 for one half.
std::string float_text(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

// v must be the number that s spells, because the zero is chosen by value: 9 gives "09" and 10
// stays as it is.
std::string padded(std::string s, float v) { return v < 10 ? "0" + s : s; }

std::string whole_text(float v) { return std::to_string(engine::saturating_cast<int>(v)); }

// The finish's "GameScore": 50 for each open car level, whatever the level's type.
std::int64_t level_pay(const engine::store& s) { return std::int64_t{50} * read(s, keys::CarLevelNum); }

// Seconds shown as whole seconds, never below 0.
float shown_seconds(float s) { return std::max(0.0f, std::floor(s)); }

}  // namespace

std::string ParkingManager::format_time(float m, float s) {
    const float whole = shown_seconds(s);
    return padded(float_text(m), m) + ":" + padded(whole_text(whole), whole);
}

void ParkingManager::on_first_frame() { start_routine(SetUp()); }

engine::routine ParkingManager::SetUp() {
    show(TimeDownMenu, timeLimit);
    endTime = static_cast<float>(time().time()) + hold_seconds;
    set_text(CountDownText, "3");
    As = &object().add_component<engine::audio_source>();
    As->play_on_awake = false;
    As->loop = false;
    AlarmSound = As;
    co_await engine::wait_seconds{setup_wait};
}

void ParkingManager::set_corner(int tNum, bool occupied) {
    // Zone numbers run one ahead of the flags, so tNum 3 sets t2.
    switch (tNum) {
        case 1: t0 = occupied; break;
        case 2: t1 = occupied; break;
        case 3: t2 = occupied; break;
        case 4: t3 = occupied; break;
        default: break;
    }
}

void ParkingManager::on_update() {
    if (FinisheD) return;
    const float now = static_cast<float>(time().time());
    if (all_flags()) {
        // One check starts on each frame with all flags set, so many can be pending at once; Score
        // lets only the first that passes pay out.
        start_routine(CheckTimeToFinisheD());
        isFinish = true;
        show_marking(true);
        if (canLoadinnn) {
            show(TimerCountMen, true);
            if (CountDownText) CountDownText->object().set_active(true);
        }
        // Truncated, so 3.98 s left shows 3, the same text as the idle label, and the last second
        // shows 0.
        set_text(CountDownText, whole_text(std::trunc(std::max(0.0f, endTime - now))));
    } else {
        isFinish = false;
        show(TimerCountMen, false);
        // Pushed ahead while a flag is missing, so the shown countdown begins at the full four
        // seconds once the last flag is set.
        endTime = now + hold_seconds;
        set_text(CountDownText, "3");
        show_marking(false);
    }
    if (timeLimit) TimeDown();
}

engine::routine ParkingManager::CheckTimeToFinisheD() {
    co_await engine::wait_seconds{hold_seconds};
    if (!isFinish || Score) co_return;
    FinisheD = true;
    Score = true;

    engine::store& s = prefs();
    const std::int32_t level = read(s, keys::LevelID(vType));
    const std::int32_t open = read(s, keys::LevelNum(vType));
    // Only the newest open level unlocks another: finishing level 4 with 5 open makes it 6, while
    // replaying level 2 changes nothing. The 64-bit sum keeps the largest index from overflowing.
    if (std::int64_t{level} + 1 == open) add_stored(s, keys::LevelNum(vType), 1);

    const int pay[] = {CollisionScore0, CollisionScore1, CollisionScore2, CollisionScore3};
    // Indexed by the collision count, like pay: 0 shows star3, 2 shows star1, and 3 shows none
    // because show skips null.
    engine::game_object* stars[] = {star3, star2, star1, nullptr};
    if (CollisionCount >= 0 && CollisionCount <= 3) {
        const auto k = static_cast<std::size_t>(CollisionCount);
        add_stored(s, keys::Coins, pay[k]);
        show(stars[k], true);
        set_text(FinishScoreText, std::to_string(level_pay(s)) + " $");
        if (As) As->play_one_shot(CollisionCount == 3 ? clipLost : clipSucces);
        // The best time is the most time left over.
        const auto m_key = keys::Minutes(vType, level);
        const auto s_key = keys::Seconds(vType, level);
        const float M = read(s, m_key);
        const float S = read(s, s_key);
        if (M == minutes && S < seconds) write(s, s_key, seconds);
        // More minutes left wins even with fewer seconds, so both parts are replaced: 0:50 stored
        // and 1:05 left becomes 1:05.
        if (M < minutes) {
            write(s, m_key, minutes);
            write(s, s_key, seconds);
        }
        set_text(bestTime, ReadBestTime());
        set_text(currentTime, ReadCurrentTIme());
    }
    show(FinishMenu, true);
    engine::debug_log::info("CARRRRRRRR" + std::to_string(read(s, keys::CarLevelID)));
    add_stored(s, keys::GameScore, level_pay(s));
    hide_play_controls();
}

void ParkingManager::TimeDown() {
    const float dt = time().delta_time();
    if (seconds > 0) {
        seconds -= dt;
        const float whole = shown_seconds(seconds);
        set_text(_text, padded(float_text(minutes), minutes) + ":" + padded(whole_text(whole), whole));
    } else {
        // Seconds at or below 0 borrow from the minutes: 1 minute and -0.01 s becomes 0 minutes
        // and 59 s, drawn on the next frame.
        seconds = 59;
        if (minutes < 1) {
            minutes = 0;
            seconds = 0;
            set_text(_text, whole_text(std::round(minutes)) + ":0" + whole_text(std::round(seconds)));
        } else {
            minutes -= 1;
        }
    }
    if (minutes <= 0 && seconds <= 0) TimeFailed();
}

// Reached from the manager's own clock or from a TimeDown component on the same object. Setting
// timed_out_ makes over() true, which keeps that component from failing the level a second time.
void ParkingManager::TimeFailed() {
    if (As) As->play_one_shot(clipLost);
    show(FailedMenu, true);
    hide_play_controls();
    // Disabled, its pending finish checks end with it (the engine stops a disabled component's
    // routines), so a level that ran out of time is never paid.
    set_enabled(false);
    set_text(_text, "00:00");
    timed_out_ = true;
}

std::string ParkingManager::ReadBestTime() const {
    const std::int32_t level = read(prefs(), keys::LevelID(vType));
    return format_time(read(prefs(), keys::Minutes(vType, level)), read(prefs(), keys::Seconds(vType, level)));
}

std::string ParkingManager::ReadCurrentTIme() const { return format_time(minutes, seconds); }

void ParkingManager::show_marking(bool occupied) {
    if (ParkRenderer && ParkRenderer->surface)
        ParkRenderer->surface->set_color(marking_property, occupied ? occupied_colour : empty_colour);
}

void ParkingManager::hide_play_controls() {
    show(TimerCountMen, false);
    if (CountDownText) CountDownText->object().set_active(false);
    show(Controller, false);
}

}  // namespace game
