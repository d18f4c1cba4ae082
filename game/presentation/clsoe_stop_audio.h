#pragma once
// Silences a level: two seconds after the start it collects every active sound source of the
// scene; MuteAudio switches their objects off and UnMuteAudio on again.
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace game {

class ClsoeStopAudio final : public engine::component {
public:
    std::vector<engine::audio_source*> a_source;

    void on_first_frame() override;

    void MuteAudio();
    void UnMuteAudio();

    engine::routine FindAudio(float seconds);

private:
    void set_sources_active(bool on);
};

}  // namespace game
