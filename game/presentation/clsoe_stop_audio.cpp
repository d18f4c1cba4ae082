/*
 * Gathers the scene's sound sources once after a delay, then switches their objects off or on
 * together. Until the gathering is done the list is empty and muting does nothing; sources that
 * appear later are not included.
 */
#include "game/presentation/clsoe_stop_audio.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace game {

void ClsoeStopAudio::on_first_frame() { start_routine(FindAudio(2)); }

engine::routine ClsoeStopAudio::FindAudio(float seconds) {
    co_await engine::wait_seconds{seconds};
    engine::scene* s = rt().active_scene();
    a_source = s ? s->find_components<engine::audio_source>() : std::vector<engine::audio_source*>{};
}

void ClsoeStopAudio::MuteAudio() { set_sources_active(false); }

void ClsoeStopAudio::UnMuteAudio() { set_sources_active(true); }

void ClsoeStopAudio::set_sources_active(bool on) {
    // A source gathered at two seconds may be gone since (a passenger's, a destroyed vehicle's):
    // only those the scene still holds are touched.
    engine::scene* s = rt().active_scene();
    if (!s) return;
    // Passing true includes inactive objects: UnMuteAudio has to find the ones that MuteAudio
    // switched off.
    const std::vector<engine::audio_source*> present = s->find_components<engine::audio_source>(true);
    int gone = 0;
    for (engine::audio_source* src : a_source) {
        // Compares pointers only, so a source that was destroyed is never dereferenced.
        if (std::find(present.begin(), present.end(), src) == present.end()) {
            ++gone;
            continue;
        }
        // Switches the whole object, so its other components stop and resume with the sound.
        src->object().set_active(on);
    }
    if (gone > 0)
        engine::debug_log::warning("ClsoeStopAudio: " + std::to_string(gone) +
                                   " collected sound source(s) no longer in the scene; skipped");
}

}  // namespace game
