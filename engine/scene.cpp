/*
 * Keeps the tree of a scene's objects and finds things in it. The scene owns its roots and a
 * parent owns its children, so an object lives as long as the list that holds it. Tag searches
 * walk the whole tree through each_object, while a path is matched root by root and its remainder
 * handed to the object found.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/runtime.h"

namespace engine {

scene::scene(runtime& rt, std::string name, int build_index) : rt_(rt), name_(std::move(name)), build_index_(build_index) {}

scene::~scene() = default;

game_object& scene::create_object(std::string name, game_object* parent) {
    auto o = std::make_unique<game_object>(std::move(name));
    game_object& ref = *o;
    ref.set_scene(this);
    rt_.note_structure_change();
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(o));
    } else {
        roots_.push_back(std::move(o));
    }
    return ref;
}

game_object* scene::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_)
        if (r->name == first) {
            if (slash == std::string_view::npos) return r.get();
            // Root names may repeat: for "Canvas/Music", a first Canvas without a Music below it
            // only sends the search on to the next root named Canvas.
            if (auto* found = r->find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

void scene::each_object(const std::function<void(game_object&)>& fn) const {
    std::function<void(game_object&)> walk = [&](game_object& o) {
        fn(o);
        // Indexing, with the size read again on each turn, lets fn append objects during the walk;
        // iterators would dangle once the vector grew.
        for (std::size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
    };
    for (std::size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

game_object* scene::find_with_tag(std::string_view tag) const {
    game_object* found = nullptr;
    each_object([&](game_object& o) {
        if (!found && o.tag == tag && o.active_in_hierarchy() && !o.destroy_pending()) found = &o;
    });
    return found;
}

std::vector<game_object*> scene::find_all_with_tag(std::string_view tag) const {
    std::vector<game_object*> out;
    each_object([&](game_object& o) {
        if (o.tag == tag && o.active_in_hierarchy() && !o.destroy_pending()) out.push_back(&o);
    });
    return out;
}

const object_template* scene::find_template(std::string_view name) const {
    for (auto& t : templates)
        if (t.name == name) return &t;
    return nullptr;
}

// Passes ownership to the caller, so dropping the result destroys the object with its subtree. An
// object that is not a root gives null and stays where it is.
std::unique_ptr<game_object> scene::detach_root(game_object* o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == o; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void scene::adopt_root(std::unique_ptr<game_object> o) {
    o->parent_ = nullptr;
    o->set_scene(this);
    roots_.push_back(std::move(o));
}

}  // namespace engine
