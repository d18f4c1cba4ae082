/*
 * Reads the stored sound setting afresh on each update and before each clip, so a change needs no
 * notification.
 */
#include "game/presentation/sound_manager.h"

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game/state/keys.h"

namespace game {

void SoundManager::on_update() {
    if (!anases) return;
    const int sound = read(prefs(), keys::Sound);
    // Values other than 0 and 1 leave the object as it is, and play ignores them silently.
    if (sound == 0) anases->set_active(true);
    else if (sound == 1) anases->set_active(false);
}

void SoundManager::play(const std::string& clip) {
    const int sound = read(prefs(), keys::Sound);
    if (sound == 0) {
        if (audioSource) audioSource->play_one_shot(clip);
    } else if (sound == 1) {
        engine::debug_log::info("ses kapalı");
    }
}

void SoundManager::ButtonClickManager() { play(buttonClickSound); }

void SoundManager::notBuying() { play(notBuyingSound); }

}  // namespace game
