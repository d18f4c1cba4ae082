/*
 * Turns physics contacts into a level-wide collision count. The count lives in the ParkingManager
 * and is shared by the obstacles, while the rest flag CanCollid belongs to each one, so hitting
 * two different obstacles within a second counts twice. on_collision runs the whole path: filter,
 * manager lookup, count, subclass hook, rest, and failure at the limit.
 */
#include "game/missions/collision_item.h"

#include <string>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/missions/parking_manager.h"

namespace game {

void CollisionItem::on_first_frame() {
    CanCollid = false;
    triggerManager = current_manager();
}

ParkingManager* CollisionItem::current_manager() {
    engine::scene* s = rt().active_scene();
    engine::game_object* holder = s ? s->find_with_tag("Manager") : nullptr;
    triggerManager = holder ? holder->get_component<ParkingManager>() : nullptr;
    return triggerManager;
}

void CollisionItem::on_collision(const engine::collision& hit) {
    // CanCollid true means resting, the reverse of how it reads: a hit at 0 s counts, one at 2 s
    // is dropped, one after 3 s counts again.
    if (!hit.other || hit.other->object().tag != "Body" || CanCollid) return;
    ParkingManager* m = current_manager();
    if (!m) {
        engine::debug_log::warning("CollisionItem on " + object().path() + ": no ParkingManager on an object tagged \"Manager\"; the hit is not counted");
        return;
    }
    // Once the level is finished or timed out, its result stands.
    if (m->over()) return;
    engine::debug_log::info(hit_line(*m));
    m->CollisionCount += 1;
    if (m->AlarmSound) m->AlarmSound->play();
    on_counted_hit(*m);
    CanCollid = true;
    start_routine(CanCollids());
    if (m->CollistionCountText) m->CollistionCountText->text = std::to_string(m->CollisionCount);
    if (m->CollisionCount == failing_count) {
        if (m->FailedMenu) m->FailedMenu->set_active(true);
        // CollisionItemCar answers false here, so a fourth hit on a parked car leaves the controls
        // as they are.
        if (hides_controller() && m->Controller) m->Controller->set_active(false);
        m->destroy();
        triggerManager = nullptr;
    }
}

engine::routine CollisionItem::CanCollids() {
    co_await engine::wait_seconds{cool_down};
    CanCollid = false;
}

}  // namespace game
