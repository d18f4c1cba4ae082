/*
 * Shows a hint image and starts a routine that hides it, but only while camera_switcher::index is
 * 0; a missing image is tolerated.
 */
#include "game/cameras/anim360d.h"

#include "engine/game_object.h"
#include "platform/vehicle/player_vehicle.h"

namespace game {

void Anim360D::on_first_frame() { Open360D(); }

void Anim360D::Open360D() {
    if (platform::camera_switcher::index != 0) return;
    if (Image360D) Image360D->set_active(true);
    start_routine(Close360D(3));
}

engine::routine Anim360D::Close360D(float time) {
    co_await engine::wait_seconds{time};
    if (Image360D) Image360D->set_active(false);
}

}  // namespace game
