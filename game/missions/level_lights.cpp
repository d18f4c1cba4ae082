#include "game/missions/level_lights.h"

#include "engine/material.h"
#include "game/state/keys.h"

namespace game {

namespace {
constexpr int setting_on = 3;
}

void SetlightSetting::on_first_frame() {
    if (sunLight) sunLight->set_active(read(prefs(), keys::SunMod) == 0);
}

void OpenAILight::on_first_frame() {
    if (light) light->set_active(read(prefs(), keys::SunMod) != 0);
}

void SettingsLoader::on_first_frame() {
    const engine::store& store = prefs();
    if (AmbiantSound) {
        if (read(store, keys::AmbientSound) == setting_on) AmbiantSound->play();
        else AmbiantSound->stop();
    }
    if (Sea && Sea->surface && read(store, keys::Sea) != setting_on) {
        // The engine's materials carry no shader of their own; the plain shader is named on the
        // material and drawn without highlights, as a diffuse shader would be.
        Sea->surface->set_texture("_Shader", plain_sea_shader);
        Sea->surface->set_float("_Glossiness", 0);
        Sea->surface->set_float("_Metallic", 0);
    }
}

}  // namespace game
