#pragma once
// A level's time of day and sound settings, each read once on the first frame: the sun shines
// while "SunMod" is 0, the computer-driven vehicles' lights burn otherwise; the ambient sound
// plays and the sea keeps its full material while "AmbientSound" and "Sea" read 3.
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class SetlightSetting final : public engine::component {
public:
    engine::game_object* sunLight = nullptr;
    void on_first_frame() override;
};

class OpenAILight final : public engine::component {
public:
    engine::game_object* light = nullptr;
    void on_first_frame() override;
};

class SettingsLoader final : public engine::component {
public:
    engine::audio_source* AmbiantSound = nullptr;
    engine::mesh_renderer* Sea = nullptr;
    void on_first_frame() override;
};

// The plain shader a sea gets when its quality setting is off.
inline constexpr const char* plain_sea_shader = "Mobile/Diffuse";

}  // namespace game
