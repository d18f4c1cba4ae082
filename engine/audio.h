#pragma once
// The audio model: the global listener and audio sources. A sound backend plays what it says;
// headless runs keep the model only.
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

struct audio_state {
    float volume = 1;     // the global volume, 0..1
    bool paused = false;  // the global listener's pause
    // Clips started this run, oldest first; lets tests and the runner see what was played.
    std::vector<std::string> played;
};

class audio_source : public component {
public:
    std::string clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool play_on_awake = false;

    void on_created() override;
    void play();
    void play_one_shot(const std::string& one_shot_clip);
    void stop() { playing_ = false; }
    bool is_playing() const { return playing_; }
    // What would be heard now: source and global volume, mute and the listener's pause.
    float audible_volume() const;

private:
    bool playing_ = false;
};

}  // namespace engine
