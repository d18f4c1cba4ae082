#pragma once
// Behaviour attached to a scene object. The runtime calls the hooks below in the frame order
// documented on runtime::frame; inactive objects and disabled components get no calls.
#include <string>
#include <string_view>

#include "engine/routine.h"

namespace engine {

class game_object;
class runtime;
class collider;
class store;
class time_state;
class input_state;
class application;
class scene_manager;
class material_library;
struct component_type;
struct collision;

class component {
public:
    component() = default;
    component(const component&) = delete;
    component& operator=(const component&) = delete;
    virtual ~component() = default;

    // Once, when the component first becomes active in the hierarchy (at load or when made).
    virtual void on_created() {}
    // Once, before the component's first per-frame call; never in the frame it was made.
    virtual void on_first_frame() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_fixed_step() {}
    virtual void on_update() {}
    virtual void on_late_update() {}
    virtual void on_trigger_enter(collider&) {}
    virtual void on_trigger_stay(collider&) {}
    virtual void on_trigger_leave(collider&) {}
    virtual void on_collision(const collision&) {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_application_quit() {}
    virtual void on_destroy() {}

    game_object& object() const { return *object_; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool is_active_and_enabled() const;
    void destroy();  // takes effect at the end of the frame
    bool destroy_pending() const { return destroy_pending_; }

    // Calls the operation registered under method after the given game seconds; an unknown
    // name writes a warning and calls nothing.
    void invoke(std::string_view method, float seconds);
    void cancel_invoke(std::string_view method = {});
    bool is_invoking(std::string_view method) const;

    // Runs the routine to its first wait now; it then resumes on the scheduler's turns.
    routine_id start_routine(routine r);
    void stop_routine(routine_id id);
    void stop_all_routines();

    // The registered type, or null for an unregistered one.
    const component_type* type() const { return type_; }

protected:
    runtime& rt() const;
    store& prefs() const;
    const time_state& time() const;
    input_state& input() const;
    application& app() const;
    scene_manager& scenes() const;
    material_library& materials() const;

private:
    friend class game_object;
    friend class runtime;
    friend class type_registry;
    game_object* object_ = nullptr;
    const component_type* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroy_pending_ = false;
    std::uint64_t start_after_frame_ = 0;
};

}  // namespace engine
