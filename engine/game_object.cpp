/*
 * Keeps the tree of scene objects: each parent owns its children, and poses are stored relative to
 * the parent, with world values worked out by walking up the chain. Every local pose change stamps
 * a new version, by which others, such as the character controller, notice that an object moved.
 * Changes to activity, components and lifetime are reported to the runtime only while the scene is
 * live.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <atomic>

#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/type_registry.h"

namespace engine {
namespace {
// One counter serves all objects, so a new stamp is higher than every earlier one. With counters
// per object, a parent going from 2 to 3 would be hidden by a child at 5.
std::uint64_t next_pose_version() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

game_object::game_object(std::string n) : name(std::move(n)), pose_version_(next_pose_version()) {}

game_object::~game_object() = default;

bool game_object::active_in_hierarchy() const {
    for (const game_object* o = this; o; o = o->parent_)
        if (!o->active_self_) return false;
    return true;
}

void game_object::set_active(bool on) {
    if (active_self_ == on) return;
    // Read before the flag changes, as notify_active_changed needs the old state to compare with.
    bool was = active_in_hierarchy();
    active_self_ = on;
    notify_active_changed(was);
}

// Switching an object under an inactive parent leaves its effective state as it was, so nothing is
// reported.
void game_object::notify_active_changed(bool was_active) {
    bool now = active_in_hierarchy();
    if (was_active == now || !scene_ || !scene_->live()) return;
    scene_->rt().on_object_activation(*this, now);
}

// Walks one name per level: "a/b" looks for child a, then for b among its children. The first
// child with a matching name wins, an empty path gives this object, and a missing part gives null.
game_object* game_object::find(std::string_view path) const {
    const game_object* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const game_object* next = nullptr;
        for (auto& c : at->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<game_object*>(at);
}

std::string game_object::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

// Hands ownership to the caller, who must store the result or the child is deleted.
std::unique_ptr<game_object> game_object::detach_child(game_object* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    return owned;
}

void game_object::set_parent(game_object* new_parent) {
    if (new_parent == parent_) return;
    for (auto* p = new_parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose is read while the old parent still applies, then written back under the new
    // one. Local scale is left alone, so the size in the world can change.
    vec3 world_pos = position();
    quat world_rot = rotation();
    bool was = active_in_hierarchy();
    std::unique_ptr<game_object> self;
    if (parent_) self = parent_->detach_child(this);
    else if (scene_) self = scene_->detach_root(this);
    // No owner gave the object up, and parent_ has not been touched yet, so leaving here changes
    // nothing.
    if (!self) return;
    if (scene_) scene_->rt().note_structure_change();  // the scene's order changes
    parent_ = new_parent;
    if (new_parent) {
        new_parent->children_.push_back(std::move(self));
        set_scene(new_parent->scene_);
    } else if (scene_) {
        scene_->adopt_root(std::move(self));
    }
    set_position(world_pos);
    set_rotation(world_rot);
    notify_active_changed(was);
}

void game_object::set_scene(scene* s) {
    scene_ = s;
    for (auto& c : children_) c->set_scene(s);
}

void game_object::touch_pose() { pose_version_ = next_pose_version(); }

// Takes the highest stamp up the chain, so moving any ancestor also changes the version of
// everything below it.
std::uint64_t game_object::pose_version() const {
    std::uint64_t v = 0;
    for (const game_object* o = this; o; o = o->parent_) v = std::max(v, o->pose_version_);
    return v;
}

void game_object::set_local_position(vec3 p) {
    local_position_ = p;
    touch_pose();
}
void game_object::set_local_rotation(quat r) {
    // Kept at unit length because the conjugate is used as the inverse elsewhere.
    local_rotation_ = normalized(r);
    touch_pose();
}
void game_object::set_local_scale(vec3 s) {
    local_scale_ = s;
    touch_pose();
}

vec3 game_object::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

quat game_object::rotation() const {
    return parent_ ? normalized(parent_->rotation() * local_rotation_) : local_rotation_;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate for a turned child under
// an unevenly scaled parent.
vec3 game_object::lossy_scale() const {
    return parent_ ? scale(parent_->lossy_scale(), local_scale_) : local_scale_;
}

void game_object::set_position(vec3 p) { set_local_position(parent_ ? parent_->inverse_transform_point(p) : p); }

void game_object::set_rotation(quat r) {
    set_local_rotation(parent_ ? conjugate(parent_->rotation()) * r : r);
}

// Scales, rotates, then shifts, and passes the result up. With scale 2, no rotation and position
// (5, 0, 0), local (1, 0, 0) becomes (7, 0, 0) in the parent's space.
vec3 game_object::transform_point(vec3 local) const {
    vec3 p = engine::rotate(local_rotation_, scale(local, local_scale_)) + local_position_;
    return parent_ ? parent_->transform_point(p) : p;
}

// Undoes transform_point in reverse order, outermost parent first: 7 less 5 is 2, divided by scale
// 2 gives 1. An axis with zero scale has no inverse and yields 0.
vec3 game_object::inverse_transform_point(vec3 world) const {
    vec3 p = parent_ ? parent_->inverse_transform_point(world) : world;
    vec3 r = engine::rotate(conjugate(local_rotation_), p - local_position_);
    auto safe_div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe_div(r.x, local_scale_.x), safe_div(r.y, local_scale_.y), safe_div(r.z, local_scale_.z)};
}

// Turns both the place and the facing: 180 degrees about the y axis through the origin takes an
// object from (2, 0, 0) to (-2, 0, 0).
void game_object::rotate_around(vec3 point, vec3 axis, float degrees) {
    quat q = angle_axis(degrees, axis);
    vec3 offset = position() - point;
    set_position(point + engine::rotate(q, offset));
    set_rotation(normalized(q * rotation()));
}

void game_object::attach(std::unique_ptr<component> c) {
    c->object_ = this;
    // One made in code knows its registered type as one made from scene data does.
    if (!c->type_) {
        component& made = *c;
        c->type_ = type_registry::global().find(std::type_index(typeid(made)));
    }
    // Taken before the move, which leaves c empty; the component itself stays at the same address.
    component& ref = *c;
    components_.push_back(std::move(c));
    ++components_version_;
    if (scene_ && scene_->live()) scene_->rt().on_component_attached(ref);
}

// Flags the whole subtree at once but deletes nothing here. Components are flagged directly rather
// than through their own destroy, so only objects are handed to the runtime, children before their
// parent.
void game_object::destroy() {
    if (destroy_pending_) return;
    destroy_pending_ = true;
    for (auto& c : components_) c->destroy_pending_ = true;
    ++components_version_;
    for (auto& ch : children_) ch->destroy();
    if (scene_ && scene_->live()) scene_->rt().mark_destroyed(*this);
}

}  // namespace engine
