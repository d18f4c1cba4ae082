#pragma once
// What the mixer plays, written to a WAV file (16-bit stereo PCM) as the game runs, so a run's
// sound can be heard afterwards or read as numbers. Each frame is mixed for the game time it
// stands for, so a scripted run at a fixed frame time writes the same samples every time. The
// file's header is kept right after every frame: a run that is killed leaves a file that plays.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio_device.h"
#include "engine/backends/sdl_gles/sound_mixer.h"

namespace engine::gles {

class wav_file {
public:
    // Null with the reason when the file cannot be made.
    static std::unique_ptr<wav_file> create(const std::string& path, int sample_rate, std::string& why_not);
    ~wav_file();
    wav_file(const wav_file&) = delete;
    wav_file& operator=(const wav_file&) = delete;

    // Interleaved stereo samples in -1..1; beyond that they are clipped.
    void append(const float* stereo, std::size_t frames);
    std::uint64_t frames_written() const { return frames_; }
    int sample_rate() const { return rate_; }

private:
    wav_file(std::FILE* f, int rate) : file_(f), rate_(rate) {}
    void write_header();

    std::FILE* file_;
    int rate_;
    std::uint64_t frames_ = 0;
    bool full_ = false;  // a WAV holds at most 4 GiB; past that nothing more is written
};

// Plays each frame on the device it wraps (the speakers, or nothing) and mixes the same frame into
// the file. While suspended (the window is away) the file gets silence, as the speakers do.
class recording_audio_device final : public audio_device {
public:
    static constexpr int sample_rate = 48000;
    recording_audio_device(std::unique_ptr<audio_device> inner, std::shared_ptr<wav_file> file);

    void play(const audio_frame& frame) override;
    void suspend(bool on) override;
    bool has_output() const override { return true; }
    std::string name() const override;
    const sound_mixer& mixer() const { return mixer_; }

private:
    std::unique_ptr<audio_device> inner_;
    std::shared_ptr<wav_file> file_;
    sound_mixer mixer_;
    bool suspended_ = false;
    double seconds_ = 0;  // game time heard so far; the samples written follow it
    std::vector<float> buffer_;
};

}  // namespace engine::gles
