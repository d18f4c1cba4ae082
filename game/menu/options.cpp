/*
 * Loads the stored graphics choices and player name once, then keeps the screen, the labels and
 * the store in step with them every frame. The buttons only change a choice and store it;
 * on_update does the applying and labelling. on_first_frame has to run first, because on_update
 * copies the input field's text over PlayerName and would otherwise store that text in place of
 * the saved name.
 */
#include "game/menu/options.h"

#include <array>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/state/keys.h"

namespace game {

namespace {

struct resolution {
    int width, height;
    const char* label;
};
// Indexed by ResolutionSelected; the limits 0 and 2 in the methods below follow this table's size,
// as 0 and 4 follow that of quality_names.
constexpr std::array<resolution, 3> resolutions{{{640, 480, "640x480"}, {800, 600, "800x600"}, {1280, 720, "1280x720"}}};
constexpr std::array<const char*, 5> quality_names{"Fastest", "Simple", "Good", "Beautiful", "Fantastic"};

const char* yes_no(bool on) { return on ? "True" : "False"; }

}  // namespace

void Options::on_first_frame() {
    AuSource = object().get_component<engine::audio_source>();
    ResolutionSelected = read(prefs(), keys::Resolution);
    QualitySelected = read(prefs(), keys::Quality);
    FullScreen = read(prefs(), keys::FullScreen) == 1;
    Bloom = read(prefs(), keys::Bloom) == 1;
    PlayerName = read(prefs(), keys::PLayerName);
    if (PlayerNameInput) PlayerNameInput->set_text(PlayerName);
    // An unknown value is reported but kept. The settings screen stores a height under the same
    // key, so 720 can turn up here; on_update then skips the resolution until a button picks an
    // index.
    if (ResolutionSelected < 0 || ResolutionSelected > 2)
        engine::debug_log::warning("Options: stored resolution " + std::to_string(ResolutionSelected) +
                                   " is not one of 0-2; the screen keeps its size until one is chosen");
    if (QualitySelected < 0 || QualitySelected > 4)
        engine::debug_log::warning("Options: stored quality " + std::to_string(QualitySelected) +
                                   " is not one of 0-4; the quality stays until one is chosen");
}

void Options::on_update() {
    // What was asked is asked again only when the choice changes: a window that keeps its own
    // size (a phone, the offscreen driver) reports that size back, and asking every frame would
    // fight it. Anything else re-applies the choice each frame as long as the screen is up.
    if (ResolutionSelected >= 0 && ResolutionSelected <= 2) {
        const resolution& r = resolutions[static_cast<std::size_t>(ResolutionSelected)];
        // Both asked_ members start at -1, which no valid choice equals, so the first frame always
        // asks.
        if (asked_resolution_ != ResolutionSelected || asked_full_ != static_cast<int>(FullScreen))
            app().set_resolution(r.width, r.height, FullScreen);
        asked_resolution_ = ResolutionSelected;
        if (ResolutionOutput) ResolutionOutput->text = r.label;
    }
    // asked_full_ is updated only after this test, so a full-screen change also gets here when
    // set_resolution has just passed it on. With an unknown resolution this is the only call that
    // applies it.
    if (asked_full_ != static_cast<int>(FullScreen)) app().set_full_screen(FullScreen);
    asked_full_ = FullScreen ? 1 : 0;
    if (FullScreenOutput) FullScreenOutput->text = yes_no(FullScreen);
    if (QualitySelected >= 0 && QualitySelected <= 4) {
        // Compared with the level in force, not with the last one asked for, so a change made
        // elsewhere is undone while this screen exists.
        if (app().quality_level() != QualitySelected) app().set_quality_level(QualitySelected, true);
        if (QualityOutput) QualityOutput->text = quality_names[static_cast<std::size_t>(QualitySelected)];
    }
    if (BloomOutput) BloomOutput->text = yes_no(Bloom);
    if (PlayerNameInput) PlayerName = PlayerNameInput->text;
    // Compared first, so the store is written only when the name has changed and not on every
    // frame.
    if (read(prefs(), keys::PLayerName) != PlayerName) write(prefs(), keys::PLayerName, PlayerName);
}

void Options::click() {
    if (AuSource) AuSource->play_one_shot(ButtonSound);
}

void Options::NextResolution() {
    click();
    // Wraps past the end, and an unknown value also restarts at 0: 1 gives 2, 2 gives 0, 720 gives
    // 0.
    ResolutionSelected = ResolutionSelected >= 2 || ResolutionSelected < 0 ? 0 : ResolutionSelected + 1;
    write(prefs(), keys::Resolution, ResolutionSelected);
}

void Options::PreviousResolution() {
    click();
    // Wraps the other way, with unknown values going to the last entry: 1 gives 0, 0 gives 2, 720
    // gives 2.
    ResolutionSelected = ResolutionSelected <= 0 || ResolutionSelected > 2 ? 2 : ResolutionSelected - 1;
    write(prefs(), keys::Resolution, ResolutionSelected);
}

void Options::ChangeFullScreen() {
    click();
    FullScreen = !FullScreen;
    write(prefs(), keys::FullScreen, FullScreen ? 1 : 0);
}

void Options::NextQuality() {
    click();
    QualitySelected = QualitySelected >= 4 || QualitySelected < 0 ? 0 : QualitySelected + 1;
    write(prefs(), keys::Quality, QualitySelected);
}

void Options::PreviousQuality() {
    click();
    QualitySelected = QualitySelected <= 0 || QualitySelected > 4 ? 4 : QualitySelected - 1;
    write(prefs(), keys::Quality, QualitySelected);
}

void Options::ChangeBloom() {
    click();
    Bloom = !Bloom;
    write(prefs(), keys::Bloom, Bloom ? 1 : 0);
}

void Options::OpenOptions() {
    click();
    if (Blur) Blur->set_enabled(true);
}

void Options::BackVoid() {
    // Plays the Back sound in place of the one click() plays.
    if (AuSource) AuSource->play_one_shot(Back);
    if (Blur) Blur->set_enabled(false);
}

}  // namespace game
