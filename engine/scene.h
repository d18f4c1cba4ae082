#pragma once
// A loaded scene: its root objects and the templates its components copy from.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/game_object.h"

namespace engine {

class runtime;

// A template of a scene: object data that instantiate() turns into a live copy named "<name>(Clone)".
struct object_template {
    std::string name;
    std::shared_ptr<const nlohmann::json> data;
    explicit operator bool() const { return data != nullptr; }
};

class scene {
public:
    scene(runtime& rt, std::string name, int build_index);
    ~scene();
    scene(const scene&) = delete;
    scene& operator=(const scene&) = delete;

    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }
    runtime& rt() const { return rt_; }

    game_object& create_object(std::string name, game_object* parent = nullptr);
    const std::vector<std::unique_ptr<game_object>>& roots() const { return roots_; }

    // Object path from the scene root: "Canvas/Settings/Music".
    game_object* find(std::string_view path) const;
    // First active object with the tag, depth first in scene order.
    game_object* find_with_tag(std::string_view tag) const;
    std::vector<game_object*> find_all_with_tag(std::string_view tag) const;
    template <class T>
    T* find_component() const {
        T* found = nullptr;
        each_object([&](game_object& o) {
            if (!found && o.active_in_hierarchy()) found = o.get_component<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> find_components(bool include_inactive = false) const {
        std::vector<T*> out;
        each_object([&](game_object& o) {
            if (!include_inactive && !o.active_in_hierarchy()) return;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending()) out.push_back(t);
        });
        return out;
    }
    void each_object(const std::function<void(game_object&)>& fn) const;

    std::vector<object_template> templates;
    // A live scene tells the runtime of new components; one being loaded does not yet.
    bool live() const { return live_; }
    const object_template* find_template(std::string_view name) const;

private:
    friend class game_object;
    friend class runtime;
    friend class scene_loader;
    std::unique_ptr<game_object> detach_root(game_object* o);
    void adopt_root(std::unique_ptr<game_object> o);

    runtime& rt_;
    std::string name_;
    int build_index_;
    bool live_ = false;
    std::vector<std::unique_ptr<game_object>> roots_;
};

}  // namespace engine
