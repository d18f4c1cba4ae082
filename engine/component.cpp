/*
 * Connects a component to the current runtime, looked up anew on each call, so a component keeps
 * no pointer to its services. Delayed calls and routines go to the runtime's task scheduler
 * together with the component they belong to. The component's flags and its object's active state
 * decide whether a hook runs or a routine may start.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/type_registry.h"

namespace engine {

runtime& component::rt() const { return runtime::current(); }
store& component::prefs() const { return rt().prefs(); }
const time_state& component::time() const { return rt().time(); }
input_state& component::input() const { return rt().input(); }
application& component::app() const { return rt().app(); }
scene_manager& component::scenes() const { return rt().scenes(); }
material_library& component::materials() const { return rt().materials(); }

// The flag is stored even when no hook runs. It changes before on_enable, so that hook can already
// start routines; when disabling, routines are stopped before on_disable runs.
void component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!object_ || !object_->active_in_hierarchy() || !created_) return;
    if (on) on_enable();
    else {
        rt().tasks().stop_all(*this);
        on_disable();
    }
}

bool component::is_active_and_enabled() const {
    return enabled_ && !destroy_pending_ && object_ && object_->active_in_hierarchy();
}

// The flag makes is_active_and_enabled false at once, though the component still exists. Outside a
// live scene nothing is queued with the runtime.
void component::destroy() {
    if (destroy_pending_) return;
    destroy_pending_ = true;
    if (object_) ++object_->components_version_;
    if (object_ && object_->owner() && object_->owner()->live()) rt().mark_destroyed(*this);
}

void component::invoke(std::string_view method, float seconds) {
    const component_type* t = type_;
    if (!t || !t->find_op(method)) {
        debug_log::warning("Trying to Invoke method: " + (t ? t->name : std::string("component")) + "." +
                           std::string(method) + " couldn't be called.");
        return;
    }
    // The name is checked now, the call comes later: at game time 12 with 1.5 seconds it falls due
    // at 13.5.
    rt().tasks().add_delayed_call(*this, std::string(method), rt().time().time() + seconds);
}

void component::cancel_invoke(std::string_view method) { rt().tasks().cancel_delayed_calls(*this, method); }

bool component::is_invoking(std::string_view method) const { return rt().tasks().has_delayed_call(*this, method); }

routine_id component::start_routine(routine r) {
    if (!is_active_and_enabled()) {
        debug_log::warning("a routine cannot start on an inactive object: " + (object_ ? object_->path() : std::string("?")));
        return 0;
    }
    return rt().tasks().start(*this, std::move(r), rt().frame_number(), rt().time().time());
}

void component::stop_routine(routine_id id) { rt().tasks().stop(id); }
void component::stop_all_routines() { rt().tasks().stop_all(*this); }

}  // namespace engine
