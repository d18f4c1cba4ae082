#pragma once
// The sound seam. Each frame the audio model (engine/audio.h) is read into an audio_frame: the
// clips started since the last frame, the looping sources playing now with what would be heard of
// them, and the driven vehicle's engine (rpm, load, gear) and tyres. A device plays it; null_audio_device, used headless and when no
// sound device exists, plays nothing.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {

class runtime;

struct audio_loop {
    std::uintptr_t id = 0;  // the source, stable while it plays
    std::string clip;
    float volume = 0;       // source volume × global volume, 0 when muted or the listener is paused
};

struct audio_frame {
    float master_volume = 1;
    bool listener_paused = false;
    std::vector<std::string> started;  // one-shots and plays of non-looping sources, oldest first
    std::vector<audio_loop> loops;
    float engine_rpm = -1;  // negative: no engine running
    float engine_load = 0;  // 0..1, the throttle the engine is working against; louder and rougher when high
    int gear = 0;           // the gearbox's gear (-1 reverse, 1.. forward); a change is heard as a shift
    float tyre_slip = 0;    // 0..1, how hard the tyres slide; above a little they squeal
    float seconds = 0;      // the game time this frame stood for, unscaled (a paused game still sounds)
    // What one-shots are heard at: the global volume, nothing while the listener is paused.
    float one_shot_volume() const { return listener_paused ? 0.0f : master_volume; }
};

// Remembers what it has already handed on, so each clip start reaches the device once.
class audio_tracker {
public:
    audio_frame next(runtime& rt);

private:
    std::size_t seen_ = 0;
    std::set<std::uintptr_t> looping_;
};

class audio_device {
public:
    virtual ~audio_device() = default;
    virtual void play(const audio_frame& frame) = 0;
    // Silences everything while the window is minimised or unfocused; resuming continues as it was.
    virtual void suspend(bool on) = 0;
    virtual bool has_output() const = 0;
    virtual std::string name() const = 0;
};

class null_audio_device final : public audio_device {
public:
    void play(const audio_frame& frame) override { clips_started_ += static_cast<long>(frame.started.size()); }
    void suspend(bool on) override { suspended_ = on; }
    bool has_output() const override { return false; }
    std::string name() const override { return "none"; }
    long clips_started() const { return clips_started_; }
    bool suspended() const { return suspended_; }

private:
    long clips_started_ = 0;
    bool suspended_ = false;
};

}  // namespace engine
