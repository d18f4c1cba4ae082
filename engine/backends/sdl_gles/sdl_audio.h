/*
 * Owns the SDL audio device and the mixer that SDL's audio thread reads through the callback.
 * Members are filled only as far as the constructor gets, so without a device mixer_ stays null
 * and play does nothing.
 */
#pragma once
// Sound through SDL2's audio device. No device (no sound card, no server): silent, never an error.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio_device.h"
#include "engine/backends/sdl_gles/sound_mixer.h"

namespace engine::gles {

class sdl_audio final : public audio_device {
public:
    sdl_audio();
    ~sdl_audio() override;
    sdl_audio(const sdl_audio&) = delete;
    sdl_audio& operator=(const sdl_audio&) = delete;

    void play(const audio_frame& frame) override;
    void suspend(bool on) override;
    bool has_output() const override { return device_ != 0; }
    std::string name() const override { return name_; }
    bool suspended() const { return suspended_; }
    sound_mixer* mixer() { return mixer_.get(); }

private:
    static void callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<sound_mixer> mixer_;
    std::string name_ = "silent";
    bool suspended_ = false;
    // True once the audio subsystem started, even without a device, so the destructor knows to
    // quit it.
    bool subsystem_ = false;
};

}  // namespace engine::gles
