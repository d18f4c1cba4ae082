#include "game/missions/collision_item_car.h"

#include "engine/audio.h"
#include "engine/game_object.h"
#include "game/missions/parking_manager.h"

namespace game {

std::string CollisionItemCar::hit_line(const ParkingManager& m) const { return "ALARMMMMM" + m.object().name; }

void CollisionItemCar::on_counted_hit(ParkingManager&) {
    // One alarm a car: a second one would flip the lights back in step with the first.
    if (!alarm_started_) {
        alarm_started_ = true;
        start_routine(CarAlarm());
    }
    if (auto* own = object().get_component<engine::audio_source>()) own->play();
}

engine::routine CollisionItemCar::CarAlarm() {
    // A delay of 0 or less would flash every frame for ever without letting a frame pass.
    const float delay = AlarmDelay > 0 ? AlarmDelay : 1.0f;
    for (;;) {
        for (engine::light* l : AlarmLights)
            if (l) l->set_enabled(!l->enabled());
        co_await engine::wait_seconds{delay};
    }
}

}  // namespace game
