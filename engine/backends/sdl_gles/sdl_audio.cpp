#include "engine/backends/sdl_gles/sdl_audio.h"

#include <sys/stat.h>

#include <cstdlib>

#include "engine/log.h"

namespace engine::gles {

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

// Where no sound card and no sound server can be seen, asking SDL only makes ALSA complain.
bool sound_possible() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's Web Audio, which the first touch or key unlocks
#endif
    auto env = [](const char* n) {
        const char* v = std::getenv(n);
        return std::string(v ? v : "");
    };
    if (!env("SDL_AUDIODRIVER").empty() || !env("PULSE_SERVER").empty()) return true;
    std::string run = env("XDG_RUNTIME_DIR");
    return exists("/dev/snd") || (!run.empty() && (exists(run + "/pulse/native") || exists(run + "/pipewire-0")));
}

}  // namespace

sdl_audio::sdl_audio() {
    if (!sound_possible()) {
        debug_log::info("no sound card or sound server found; the game plays silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        debug_log::info(std::string("no sound: ") + SDL_GetError() + "; the game plays silent");
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &sdl_audio::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        debug_log::info(std::string("no sound device: ") + SDL_GetError() + "; the game plays silent");
        return;
    }
    // The callback reads the mixer, so it is made before the device runs.
    SDL_LockAudioDevice(device_);
    mixer_ = std::make_unique<sound_mixer>(have.freq);
    SDL_UnlockAudioDevice(device_);
    const char* driver = SDL_GetCurrentAudioDriver();
    name_ = std::string("SDL ") + (driver ? driver : "?") + " " + std::to_string(have.freq) + " Hz";
    SDL_PauseAudioDevice(device_, 0);
}

sdl_audio::~sdl_audio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sdl_audio::callback(void* self, Uint8* stream, int bytes) {
    auto* a = static_cast<sdl_audio*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (a->mixer_) a->mixer_->render(out, frames);
    else SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
}

void sdl_audio::play(const audio_frame& frame) {
    if (!mixer_) return;
    if (!suspended_) return mixer_->update(frame);
    // Clips started while nobody listens are not saved up for the return.
    audio_frame quiet = frame;
    quiet.started.clear();
    mixer_->update(quiet);
}

void sdl_audio::suspend(bool on) {
    suspended_ = on;
    // Pausing the device keeps every voice where it was, so resuming carries on as before.
    if (device_) SDL_PauseAudioDevice(device_, on ? 1 : 0);
}

}  // namespace engine::gles
