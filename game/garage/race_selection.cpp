/*
 * Drives a track browser in which one index into the track list decides what is displayed, bought
 * or loaded. The first frame settles that index, finds the sound source and loads ownership and
 * scores from the preference store. From then on on_update rereads the balance and rewrites the
 * labels and buttons from the current record, so the operations change state and leave the labels
 * to the next update. A purchase changes the record in memory and the store together, which keeps
 * the two in step without another Load.
 */
#include "game/garage/race_selection.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/time_state.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "game/garage/list_index.h"
#include "game/garage/tuning_fit.h"
#include "game/state/keys.h"
#include "game/state/money.h"
#include "platform/race/race_hud.h"

namespace game {

namespace {

void set_text(engine::ui_text* t, std::string s) {
    if (t) t->text = std::move(s);
}

}  // namespace

void RaceSelection::Tracks::describe(engine::fields_of<Tracks>& f) {
    f.field("name", &Tracks::name)
        .field("SceneName", &Tracks::SceneName)
        .field("price", &Tracks::price)
        .field("unlocked", &Tracks::unlocked)
        .field("image", &Tracks::image)
        .field("BestScore", &Tracks::BestScore);
}

// Points into the vector, so the result must not be kept across a change to the list's size.
// Callers test for null instead of checking the index themselves.
RaceSelection::Tracks* RaceSelection::shown_track() {
    if (!garage::in_list(TrackSelected, track.size())) return nullptr;
    return &track[static_cast<std::size_t>(TrackSelected)];
}

void RaceSelection::play(const std::string& clip) {
    if (AuSource) AuSource->play_one_shot(clip);
}

void RaceSelection::on_first_frame() {
    TotalTrack = static_cast<int>(track.size());
    if (track.empty()) engine::debug_log::warning("RaceSelection: the track list is empty; the screen shows nothing");
    else TrackSelected = garage::entry_or_first(TrackSelected, track.size(), "RaceSelection: browsed track");
    if (Tracks* t = shown_track()) {
        set_text(TrackName, t->name);
        set_text(TrackPrice, std::to_string(t->price) + " $");
    }
    AuSource = object().get_component<engine::audio_source>();
    Load();
}

void RaceSelection::Load() {
    // Ownership and score are keyed by list position: inserting or reordering tracks would attach
    // the stored values to different tracks. Only a stored 1 counts as owned.
    for (std::size_t i = 0; i < track.size(); ++i) track[i].unlocked = read(prefs(), keys::TrackUnlocked(static_cast<int>(i))) == 1;
    for (std::size_t i = 0; i < track.size(); ++i) track[i].BestScore = read(prefs(), keys::TrackScore(static_cast<int>(i)));
}

void RaceSelection::on_update() {
    // The current value is also the fallback, so a balance that was never stored keeps the scene's
    // amount.
    Money = read(prefs(), keys::Money, Money);
    set_text(MoneyText, std::to_string(Money) + " $");
    if (Tracks* t = shown_track()) {
        set_text(TrackName, t->name);
        if (TrackImage) TrackImage->sprite = t->image;
        set_text(BestScoreText, std::to_string(t->BestScore));
        if (BestLapText) {
            const auto scene = scenes().index_of(t->SceneName);
            // A scene name without an index gives 0, and a zero, negative, NaN or infinite time
            // ends as the placeholder.
            const float best = scene ? read(prefs(), keys::BestTime(*scene)) : 0.0f;
            set_text(BestLapText, std::isfinite(best) && best > 0 ? platform::race_hud::lap_time(best) : std::string("-:--.--"));
        }
        if (!t->unlocked) {
            set_text(StateText, "Locked");
            set_text(TrackPrice, std::to_string(t->price) + " $");
            tuning::show(Buy, true);
            tuning::show(Select, false);
        } else {
            set_text(StateText, "Unloked");
            set_text(TrackPrice, "");
            tuning::show(Select, true);
            tuning::show(Buy, false);
        }
    }
    // The keys are read after the drawing above, so a step taken here appears on the next update.
    if (input().key_down("left")) Previous();
    if (input().key_down("right")) Next();
}

void RaceSelection::Next() {
    play(ButtonSound);
    if (track.empty()) return;
    ++TrackSelected;
    // With three tracks, stepping from 2 gives 3, which wraps to 0.
    if (TrackSelected >= TotalTrack || TrackSelected >= static_cast<int>(track.size())) TrackSelected = 0;
}

void RaceSelection::Previous() {
    play(ButtonSound);
    if (track.empty()) return;
    // With three tracks, 0 and anything above 3 go to 2; 3 itself reaches 2 through the plain
    // decrement.
    if (TrackSelected <= 0 || TrackSelected > static_cast<int>(track.size())) TrackSelected = static_cast<int>(track.size()) - 1;
    else --TrackSelected;
}

void RaceSelection::BuyFunc() {
    Tracks* t = shown_track();
    if (!t) return;
    // Money is the value on_update last read; a balance equal to the price is enough.
    if (Money < t->price) {
        tuning::show(NotMoney, true);
        play(NotMoneySound);
        return;
    }
    // Widening before the minus sign keeps the negation from overflowing. A balance of 5000 and a
    // price of 1200 leave 3800.
    Money = saturating_add(Money, -std::int64_t{t->price});
    write(prefs(), keys::Money, Money);
    t->unlocked = true;
    write(prefs(), keys::TrackUnlocked(TrackSelected), 1);
    tuning::show(Buy, false);
    tuning::show(Select, true);
    play(BuySound);
}

void RaceSelection::SelectFunc() {
    // Expects an owned track: on_update hides the Select object for a locked one.
    if (Tracks* t = shown_track()) scenes().load(t->SceneName);
}

void RaceSelection::ActivateBlur() {
    play(ButtonSound);
    if (Blur) Blur->set_enabled(true);
}

void RaceSelection::Back() {
    play(ButtonSound);
    if (Blur) Blur->set_enabled(false);
}

}  // namespace game
