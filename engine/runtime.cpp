/*
 * Runs the life of a scene: loads it, enters its components in the flat list components_ and calls
 * their hooks. frame() sets the order: first-frame hooks, fixed steps with physics, updates,
 * routines, late updates, end-of-frame waits, the sweep of destroyed things, store writes, then a
 * quit or a scene switch. Objects and components marked as destroyed stay in memory until
 * sweep_destroyed frees them, so pointers held by a running loop remain good. Hooks may add
 * components, which is why loops over shared lists go by index.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <unordered_set>


#include "engine/character_controller.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/scene_loader.h"
#include "engine/type_registry.h"

namespace engine {
namespace {
// Set by the constructor, so the latest runtime wins. current() dereferences it unchecked; ask
// exists() first where there may be none.
runtime* current_runtime = nullptr;

// Visits parents before children. The child count is read anew at each turn, so f may add children
// during the walk.
template <class F>
void walk(game_object& o, F&& f) {
    f(o);
    for (std::size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i], f);
}
}  // namespace

runtime::runtime(std::unique_ptr<store> prefs, std::unique_ptr<physics_world> physics)
    : store_(std::move(prefs)), physics_(std::move(physics)) {
    // A default store stands in for a missing one, so commit_due and flush can be called without a
    // null check. Physics may stay null and is checked where it is used.
    if (!store_) store_ = std::make_unique<store>();
    current_runtime = this;
}

runtime::~runtime() {
    if (scene_) {
        scene_->live_ = false;
        // Routines and bodies are let go while their components still exist. Unlike switch_scene,
        // this path calls no on_destroy.
        for (auto* c : components_) scheduler_.forget(*c);
        for (auto& [handle, c] : colliders_)
            if (physics_) physics_->remove_body(handle);
        colliders_.clear();
        scene_.reset();
    }
    if (current_runtime == this) current_runtime = nullptr;
}

runtime& runtime::current() { return *current_runtime; }
bool runtime::exists() { return current_runtime != nullptr; }

// The scene is returned even when loading went wrong; the caller must look at errors before using
// it.
std::unique_ptr<scene> runtime::load_scene_file(const std::string& file, const std::string& name, int index,
                                                std::vector<std::string>& errors) {
    auto s = std::make_unique<scene>(*this, name, index);
    scene_loader(type_registry::global(), materials_).load_file(file, *s, errors);
    return s;
}

bool runtime::start(int build_index) {
    if (build_index < 0 || build_index >= static_cast<int>(scenes_.entries().size())) {
        debug_log::error("Scene with build index " + std::to_string(build_index) + " is not in the build list");
        return false;
    }
    switch_scene(build_index);
    // switch_scene returns nothing, so success is read from the scene that is current afterwards.
    return scene_ && scene_->build_index() == build_index;
}

// Loads the new scene completely before touching the old one, so a failed load leaves play as it
// was. The index is not checked here and must lie within the build list.
void runtime::switch_scene(int index) {
    const build_entry& entry = scenes_.entries()[static_cast<std::size_t>(index)];
    std::vector<std::string> errors;
    auto next = load_scene_file(entry.file, entry.name, index, errors);
    if (!errors.empty()) {
        for (auto& e : errors) debug_log::error(e);
        debug_log::error("scene '" + entry.name + "' could not be loaded; staying in the current scene");
        return;
    }
    if (scene_) {
        // By index: on_destroy may add components.
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (components_[i]->created_) components_[i]->on_destroy();
        for (auto* c : components_) scheduler_.forget(*c);
        scene_->live_ = false;
        for (auto& [handle, c] : colliders_)
            if (physics_) physics_->remove_body(handle);
        // These lists hold pointers or body handles of the old scene and must be empty before
        // scene_.reset() frees it. A leftover handle pair could also make a new contact look like
        // an old one.
        colliders_.clear();
        overlaps_.clear();
        touching_.clear();
        components_.clear();
        destroyed_objects_.clear();
        destroyed_components_.clear();
        scene_.reset();
    }
    scene_ = std::move(next);
    ++structure_version_;
    // Set before adopt, so on_created hooks already find the new scene's index and name.
    scenes_.current_index_ = index;
    scenes_.current_name_ = entry.name;
    scene_->live_ = true;
    for (std::size_t i = 0; i < scene_->roots().size(); ++i) adopt(*scene_->roots()[i]);
}

void runtime::adopt(game_object& root) {
    ++structure_version_;
    // Collected before any hook runs, because on_created may add children, as rain_emitter does,
    // and would change the tree during the walk.
    std::vector<component*> fresh;
    walk(root, [&](game_object& o) {
        for (auto& c : o.components()) fresh.push_back(c.get());
    });
    components_.insert(components_.end(), fresh.begin(), fresh.end());
    for (auto* c : fresh) {
        // on_first_frame waits until the frame count has passed this: a component adopted in frame
        // 7 gets it in frame 8 at the earliest.
        c->start_after_frame_ = time_.frame_count_;
        // Components on inactive objects are listed but not created; on_object_activation makes up
        // for it when the object is switched on.
        if (c->object().active_in_hierarchy() && !c->created_ && !c->destroy_pending_) {
            c->created_ = true;
            c->on_created();
            // Asked again because on_created may have switched off the component or its object.
            if (c->enabled_ && c->object().active_in_hierarchy()) c->on_enable();
        }
    }
}

game_object* runtime::instantiate(const object_template& t, std::optional<vec3> position, std::optional<quat> rotation,
                                  game_object* parent) {
    if (!t || !scene_) {
        debug_log::error("instantiate: no template given");
        return nullptr;
    }
    std::vector<std::string> errors;
    scene_->live_ = false;
    game_object* root = scene_loader(type_registry::global(), materials_).build_template(t, *scene_, errors);
    scene_->live_ = true;
    // Build errors are logged but do not stop the object; only a null root does.
    for (auto& e : errors) debug_log::error(e);
    if (!root) return nullptr;
    if (parent) root->set_parent(parent);
    if (position) root->set_position(*position);
    if (rotation) root->set_rotation(*rotation);
    // Comes after parent, position and rotation are set, so the hooks it calls see the final
    // placement.
    adopt(*root);
    return root;
}

// Does for one component what adopt does for a whole tree, with the same order of hooks:
// on_created, then on_enable if still enabled and active.
void runtime::on_component_attached(component& c) {
    ++structure_version_;
    components_.push_back(&c);
    c.start_after_frame_ = time_.frame_count_;
    if (c.object().active_in_hierarchy()) {
        c.created_ = true;
        c.on_created();
        if (c.enabled_ && c.object().active_in_hierarchy()) c.on_enable();
    }
}

void runtime::on_object_activation(game_object& o, bool now_active) {
    // Only the part of the subtree that changed: below o, an object switched off by itself was
    // inactive before and stays inactive, so it and its children are left alone.
    auto visit = [&](auto& self, game_object& x) -> void {
        // The second test also covers an object switched on below an inactive parent:
        // active_in_hierarchy() is still false there, so the visit ends without calling hooks.
        if ((&x != &o && !x.active_self()) || x.active_in_hierarchy() != now_active) return;
        for (std::size_t i = 0; i < x.components().size(); ++i) {
            component* c = x.components()[i].get();
            if (c->destroy_pending_) continue;
            if (now_active) {
                // on_created runs once in a component's life, at its first activation; on_enable
                // comes again with each later one.
                if (!c->created_) {
                    c->created_ = true;
                    c->on_created();
                }
                if (c->enabled_) c->on_enable();
            } else {
                // Routines stop even when their component is disabled, whereas on_disable goes
                // only to components that were created and enabled.
                scheduler_.stop_all(*c);
                if (c->created_ && c->enabled_) c->on_disable();
            }
        }
        for (std::size_t i = 0; i < x.children().size(); ++i) self(self, *x.children()[i]);
    };
    visit(visit, o);
}

// The body handle is the key, so a collider must be unregistered while body() still returns the
// handle it was registered with, or its entry stays behind.
void runtime::register_collider(collider& c) { colliders_[c.body()] = &c; }
void runtime::unregister_collider(collider& c) { colliders_.erase(c.body()); }
void runtime::register_character(character_controller& c) { characters_[c.handle()] = &c; }
void runtime::unregister_character(character_controller& c) { characters_.erase(c.handle()); }

// Null for a body without a registered collider; dispatch_triggers relies on that to pass such
// bodies over.
collider* runtime::collider_of(body_handle b) const {
    auto it = colliders_.find(b);
    return it == colliders_.end() ? nullptr : it->second;
}

void runtime::mark_destroyed(game_object& o) { destroyed_objects_.push_back(&o); }
void runtime::mark_destroyed(component& c) { destroyed_components_.push_back(&c); }

template <class F>
void runtime::each_live_component(F&& f) {
    // By index: calls may add components, which wait for the next frame.
    std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        component* c = components_[i];
        // started_ keeps updates from reaching a component before its on_first_frame. The state is
        // read just before each call, since an earlier hook in the same round may have switched
        // the component off.
        if (c->started_ && c->is_active_and_enabled()) f(*c);
    }
}

void runtime::frame(float dt) {
    if (quit_done_) return;
    if (app_.quit_requested()) {
        quit();
        return;
    }
    if (dt < 0) dt = 0;
    time_.frame_count_++;
    scenes_.frame_ = time_.frame_count_;
    time_.unscaled_delta_time_ = dt;
    // At a time scale of 0 game time stands still and the accumulator stops growing, while
    // on_update is still called with a delta of 0.
    time_.delta_time_ = dt * time_.time_scale_;
    time_.unscaled_time_ += dt;
    time_.time_ += time_.delta_time_;

    std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        component* c = components_[i];
        // A component that is disabled now is asked again next frame, so its on_first_frame waits
        // until it is active.
        if (c->started_ || !c->created_ || c->start_after_frame_ >= time_.frame_count_ || !c->is_active_and_enabled()) continue;
        c->started_ = true;
        c->on_first_frame();
    }

    // Unused time carries over. With a fixed step of 0.02 and room for two steps, a delta of 0.05
    // on an empty accumulator runs two and leaves 0.01 for the next frame.
    time_.accumulator_ += time_.delta_time_;
    int steps = 0;
    while (time_.accumulator_ >= time_.fixed_delta_time_ && steps < max_fixed_steps) {
        run_fixed_step();
        time_.accumulator_ -= time_.fixed_delta_time_;
        ++steps;
    }
    // A long stall drops the backlog rather than spiralling.
    if (steps == max_fixed_steps && time_.accumulator_ > time_.fixed_delta_time_) time_.accumulator_ = 0;

    each_live_component([](component& c) { c.on_update(); });
    // Routines and drained work come before the late updates, so on_late_update sees what they
    // changed in this frame.
    scheduler_.run_due(time_.time_, time_.frame_count_);
    main_thread_->drain();
    each_live_component([](component& c) { c.on_late_update(); });

    scheduler_.run_end_of_frame(time_.time_, time_.frame_count_);
    // Frees memory only here, when no loop over components_ is under way and this frame's update
    // hooks are done.
    sweep_destroyed();
    store_->commit_due();
    input_.end_frame();
    // From here on requests count from the next frame (loads asked for by on_created included).
    scenes_.frame_ = time_.frame_count_ + 1;

    // Leaving goes before a scene switch, so the scene that was played hears of the quit.
    if (app_.quit_requested()) {
        quit();
        return;
    }
    // A switch frees the whole old scene, so it comes last in the frame, and not before the
    // request's ready_frame.
    if (auto& p = scenes_.pending_; p && p->ready_frame <= time_.frame_count_) {
        // The index is copied and the request cleared before switching: hooks run by switch_scene
        // may ask for another load, which a later reset would wipe out.
        int index = p->index;
        p.reset();
        switch_scene(index);
    }
}

void runtime::run_fixed_step() {
    time_.in_fixed_step_ = true;
    each_live_component([](component& c) { c.on_fixed_step(); });
    if (physics_) {
        // Syncing to physics follows the fixed-step hooks, so their moves count in this step.
        // Syncing back precedes dispatch_triggers, so trigger and collision hooks see the state
        // after the step. Those hooks also run outside the loops over the two maps, which they may
        // change.
        for (auto& [handle, c] : colliders_) c->sync_to_physics();
        for (auto& [handle, c] : characters_) c->sync_to_physics();
        physics_->step(time_.fixed_delta_time_);
        for (auto& [handle, c] : colliders_) c->sync_from_physics();
        for (auto& [handle, c] : characters_) c->sync_from_physics();
        dispatch_triggers();
    }
    time_.in_fixed_step_ = false;
}

void runtime::dispatch_triggers() {
    auto live = [](collider* c) { return c && c->is_active_and_enabled(); };
    auto tell = [&](collider& trigger, collider& other, void (component::*hook)(collider&)) {
        for (std::size_t i = 0; i < trigger.object().components().size(); ++i) {
            component* c = trigger.object().components()[i].get();
            if (c->started_ && c->is_active_and_enabled()) (c->*hook)(other);
        }
        // Both sides hear of the meeting, each given the other's collider. When both colliders sit
        // on one object, its components have just been told and must not be told twice.
        if (&trigger.object() == &other.object()) return;
        for (std::size_t i = 0; i < other.object().components().size(); ++i) {
            component* c = other.object().components()[i].get();
            if (c->started_ && c->is_active_and_enabled()) (c->*hook)(trigger);
        }
    };

    // Compares this step's pairs with those of the last. If overlaps_ holds pairs A and B and now
    // holds B and C, then C enters, B stays and A leaves. The set also folds repeated reports of a
    // pair into one.
    std::set<std::pair<body_handle, body_handle>> now;
    for (auto& p : physics_->trigger_overlaps()) now.insert({p.trigger, p.other});
    for (auto& pair : now) {
        collider* t = collider_of(pair.first);
        collider* o = collider_of(pair.second);
        if (!live(t) || !live(o)) continue;
        tell(*t, *o, overlaps_.contains(pair) ? &component::on_trigger_stay : &component::on_trigger_enter);
    }
    for (auto& pair : overlaps_) {
        if (now.contains(pair)) continue;
        collider* t = collider_of(pair.first);
        collider* o = collider_of(pair.second);
        // Nothing leaves a zone by being switched off or destroyed.
        if (live(t) && live(o)) tell(*t, *o, &component::on_trigger_leave);
    }
    overlaps_ = std::move(now);

    std::set<std::pair<body_handle, body_handle>> touching;
    for (auto& c : physics_->contacts()) {
        // Ordering the handles makes (a, b) and (b, a) the same key. A pair reported twice, or
        // already touching in the last step, is skipped, so on_collision marks the start of a
        // contact and is not repeated while it lasts.
        auto key = std::minmax(c.a, c.b);
        if (!touching.insert(key).second || touching_.contains(key)) continue;
        collider* a = collider_of(c.a);
        collider* b = collider_of(c.b);
        if (!live(a) || !live(b)) continue;
        // The relative velocity is passed to a as reported and to b reversed: (0, -5, 0) for a
        // becomes (0, 5, 0) for b.
        for (auto [self, other, sign] : {std::tuple{a, b, 1.0f}, std::tuple{b, a, -1.0f}}) {
            collision info{other, c.point, c.relative_velocity * sign};
            for (std::size_t i = 0; i < self->object().components().size(); ++i) {
                component* comp = self->object().components()[i].get();
                if (comp->started_ && comp->is_active_and_enabled()) comp->on_collision(info);
            }
        }
    }
    touching_ = std::move(touching);
}

void runtime::sweep_destroyed() {
    // on_destroy may destroy more (or add components): what it destroys goes in a further round
    // of the same sweep, so nothing is freed while the runtime still points at it.
    while (!destroyed_objects_.empty() || !destroyed_components_.empty()) {
        ++structure_version_;
        auto components = std::move(destroyed_components_);
        auto objects = std::move(destroyed_objects_);
        destroyed_components_.clear();
        destroyed_objects_.clear();
        // Holds the components marked themselves and those in the subtrees of marked objects.
        // Being a set, it gives a component marked both ways a single on_destroy.
        std::unordered_set<component*> gone(components.begin(), components.end());
        for (auto* o : objects)
            walk(*o, [&](game_object& x) {
                for (auto& c : x.components()) gone.insert(c.get());
            });
        for (std::size_t i = 0; i < components_.size(); ++i) {
            component* c = components_[i];
            if (!gone.contains(c)) continue;
            // A component whose object was never active had no on_created and so gets no
            // on_destroy.
            if (c->created_) c->on_destroy();
            scheduler_.forget(*c);
        }
        // The pointers leave the list before the components are freed below.
        std::erase_if(components_, [&](component* c) { return gone.contains(c); });

        // Single components go before whole objects, because c->object() needs both the component
        // and its object to be alive.
        for (auto* c : components) {
            game_object& o = c->object();
            if (o.destroy_pending_) continue;  // goes with its object
            std::erase_if(o.components_, [&](auto& owned) { return owned.get() == c; });
            ++o.components_version_;
        }
        for (auto* o : objects) {
            // Children go with their destroyed ancestor.
            bool ancestor_gone = false;
            for (auto* p = o->parent_; p; p = p->parent_) ancestor_gone |= p->destroy_pending_;
            if (ancestor_gone) continue;
            if (o->parent_) o->parent_->detach_child(o);
            else if (scene_) scene_->detach_root(o);
        }
    }
}

void runtime::quit() {
    if (quit_done_) return;
    // Set before the hooks run, so a hook that leads back here cannot start a second quit.
    quit_done_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        component* c = components_[i];
        if (c->created_ && !c->destroy_pending_) c->on_application_quit();
    }
    // Follows the hooks, so what they put in the store while quitting is flushed too.
    store_->flush();
    app_.quit();
}

// Reaches disabled components as well: having been created and not being marked destroyed is
// enough. The flush comes last, to take in what the hooks stored.
void runtime::pause(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        component* c = components_[i];
        if (c->created_ && !c->destroy_pending_) c->on_application_pause(paused);
    }
    store_->flush();
}

}  // namespace engine
