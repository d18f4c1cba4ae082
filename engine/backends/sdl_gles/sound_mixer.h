#pragma once
// The game's sounds, made at start so no sound files ship: horn, door beep, button click,
// refusal, purchase, rain, alarm, menu music, crash, scrape, the bus door's air, the city's hum,
// and the driven vehicle: an engine note whose pitch follows the rpm and whose loudness and
// roughness follow the load, a clunk at each gear change and a squeal while the tyres slide.
// Clips are found by name: exact ("horn", "door_beep", "button_click", "refusal", "purchase",
// "engine", "rain", "alarm", "music", "crash", "scrape", "bus_door", "city") or by a word in it
// ("Horn2", "menu_music", "BuySound", "WallScrape").
// The mixer is free of SDL so it can be heard in tests as numbers.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_device.h"

namespace engine::gles {

enum class clip_kind {
    horn, door_beep, button_click, refusal, purchase, rain, alarm, music, engine,
    crash, scrape, bus_door, city, gear_shift, tyre_squeal, spray, fit,
};

std::optional<clip_kind> clip_for_name(std::string_view name);
// Mono samples in -1..1; looping clips (rain, alarm, music, scrape, city, tyre squeal) join up end
// to start.
std::vector<float> synthesize(clip_kind kind, int sample_rate);

class sound_mixer {
public:
    explicit sound_mixer(int sample_rate);

    // The frame's audio model; from the game's thread.
    void update(const audio_frame& frame);
    // Interleaved stereo; from the sound thread.
    void render(float* out, int frames);

    int sample_rate() const { return rate_; }
    std::size_t voices() const;  // one-shots and loops sounding now
    float engine_pitch() const;  // Hz of the engine note's fundamental, 0 when silent
    float squeal_level() const;  // gain of the tyre squeal now, 0 when the tyres grip

private:
    struct voice {
        const std::vector<float>* samples = nullptr;
        std::size_t position = 0;
        float gain = 0, target = 0;
        bool loop = false;
    };
    const std::vector<float>* clip(clip_kind k);

    int rate_;
    mutable std::mutex mutex_;
    std::map<clip_kind, std::vector<float>> bank_;
    std::vector<voice> one_shots_;
    std::map<std::uintptr_t, voice> loops_;
    float engine_gain_ = 0, engine_target_gain_ = 0;
    float engine_hz_ = 0, engine_target_hz_ = 0;
    float engine_load_ = 0, engine_target_load_ = 0;
    double engine_phase_ = 0;
    int gear_ = 0;            // the gear of the last frame with an engine; 0 before any
    int shift_dip_left_ = 0;  // samples of the engine's dip while a gear changes
    voice squeal_;
    std::uint32_t noise_ = 12345;
    std::set<std::string> unknown_reported_;
};

}  // namespace engine::gles
