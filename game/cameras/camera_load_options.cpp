#include "game/cameras/camera_load_options.h"

#include "game/state/keys.h"

namespace game {

void CameraLoadOptions::on_update() {
    if (!Bloom) return;
    const int stored = read(prefs(), keys::Bloom);
    if (stored == 0) Bloom->set_enabled(false);
    else if (stored == 1) Bloom->set_enabled(true);
}

}  // namespace game
