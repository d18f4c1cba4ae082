/*
 * Applies stored settings to camera effects on every frame, so a changed setting shows without a
 * scene reload; a missing effect ends the update early.
 */
#include "game/cameras/camera_load_options.h"

#include "game/state/keys.h"

namespace game {

void CameraLoadOptions::on_update() {
    if (!Bloom) return;
    const int v = read(prefs(), keys::Bloom);
    if (v == 0) Bloom->set_enabled(false);
    else if (v == 1) Bloom->set_enabled(true);
}

void CameraLoadAmplifyColor::on_update() {
    if (!Grading) return;
    const int v = read(prefs(), keys::amplifyColor);
    if (v == 0) Grading->set_enabled(false);
    else if (v == 3) Grading->set_enabled(true);
}

}  // namespace game
