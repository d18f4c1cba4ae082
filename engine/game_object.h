#pragma once
// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class scene;

class game_object {
public:
    explicit game_object(std::string name = "GameObject");
    game_object(const game_object&) = delete;
    game_object& operator=(const game_object&) = delete;
    ~game_object();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const;
    // Deactivating stops the routines of every component below; activating runs on_created
    // for components that never got it.
    void set_active(bool on);

    game_object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<game_object>>& children() const { return children_; }
    game_object* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Child path "a/b/c" below this object.
    game_object* find(std::string_view path) const;
    std::string path() const;
    // Moves this object under new_parent (null: a root of its scene), keeping its world pose.
    void set_parent(game_object* new_parent);

    // Transform. Rotation is a unit quaternion; Euler angles are in degrees.
    vec3 local_position() const { return local_position_; }
    quat local_rotation() const { return local_rotation_; }
    vec3 local_scale() const { return local_scale_; }
    void set_local_position(vec3 p);
    void set_local_rotation(quat r);
    void set_local_scale(vec3 s);
    vec3 local_euler_angles() const { return to_euler(local_rotation_); }
    void set_local_euler_angles(vec3 degrees) { set_local_rotation(from_euler(degrees)); }

    vec3 position() const;
    quat rotation() const;
    vec3 lossy_scale() const;
    void set_position(vec3 p);
    void set_rotation(quat r);
    vec3 euler_angles() const { return to_euler(rotation()); }
    void set_euler_angles(vec3 degrees) { set_rotation(from_euler(degrees)); }
    vec3 forward() const { return engine::rotate(rotation(), {0, 0, 1}); }
    vec3 right() const { return engine::rotate(rotation(), {1, 0, 0}); }
    vec3 up() const { return engine::rotate(rotation(), {0, 1, 0}); }
    vec3 transform_point(vec3 local) const;
    vec3 inverse_transform_point(vec3 world) const;
    // Turns the object about a world axis through point by degrees.
    void rotate_around(vec3 point, vec3 axis, float degrees);
    // Bumped on every pose change of this object or an ancestor; lets physics skip unmoved bodies.
    std::uint64_t pose_version() const;

    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::unique_ptr<component> c);
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending()) return t;
        return nullptr;
    }
    template <class T>
    T* get_component_in_children() const {
        if (auto* t = get_component<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->get_component_in_children<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<component>>& components() const { return components_; }
    // Bumped whenever a component is added or marked for destruction: lets a component keep a
    // looked-up neighbour instead of searching for it every physics step.
    std::uint64_t components_version() const { return components_version_; }

    void destroy();  // this object and everything below it, at the end of the frame
    bool destroy_pending() const { return destroy_pending_; }

    scene* owner() const { return scene_; }

private:
    friend class scene;
    friend class runtime;
    friend class component;
    void set_scene(scene* s);
    void notify_active_changed(bool was_active);
    void touch_pose();
    std::unique_ptr<game_object> detach_child(game_object* child);

    bool active_self_ = true;
    bool destroy_pending_ = false;
    game_object* parent_ = nullptr;
    scene* scene_ = nullptr;
    std::vector<std::unique_ptr<game_object>> children_;
    std::vector<std::unique_ptr<component>> components_;
    vec3 local_position_{};
    quat local_rotation_{};
    vec3 local_scale_{1, 1, 1};
    std::uint64_t pose_version_ = 0;
    std::uint64_t components_version_ = 0;
};

}  // namespace engine
