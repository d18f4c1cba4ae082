#pragma once
// The menu's sound switch and its button sounds, by the stored "Sound" (0 on, 1 off): the
// menu's main sound object follows it every frame, and the button sounds play only while on.
#include <string>

#include "engine/audio.h"
#include "engine/component.h"

namespace game {

class SoundManager final : public engine::component {
public:
    engine::audio_source* audioSource = nullptr;
    std::string buttonClickSound;
    std::string notBuyingSound;
    engine::game_object* anases = nullptr;

    void on_update() override;
    void ButtonClickManager();
    void notBuying();

private:
    void play(const std::string& clip);
};

}  // namespace game
