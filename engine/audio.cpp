/*
 * Logs started clips in the runtime's shared audio state and derives a source's audible volume
 * from it.
 */
#include "engine/audio.h"

#include "engine/runtime.h"

namespace engine {

void audio_source::on_created() {
    if (play_on_awake) play();
}

void audio_source::play() {
    playing_ = true;
    rt().audio().played.push_back(clip);
}

// Leaves playing_ alone, so is_playing() doesn't report one-shots.
void audio_source::play_one_shot(const std::string& one_shot_clip) { rt().audio().played.push_back(one_shot_clip); }

float audio_source::audible_volume() const {
    const audio_state& a = runtime::current().audio();
    if (mute || a.paused || !playing_) return 0;
    return volume * a.volume;
}

}  // namespace engine
