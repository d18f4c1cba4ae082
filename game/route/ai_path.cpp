/*
 * Rebuilds a route's names, links and lines from the order of the path's children, in one walk
 * that names and links each child in turn.
 */
#include "game/route/ai_path.h"

#include <string>

#include "engine/game_object.h"
#include "game/route/ai_node.h"

namespace game {

namespace {

// The first match in sibling order wins, which matters while two children briefly share a name.
engine::game_object* child_named(const engine::game_object& path, const std::string& name) {
    for (auto& c : path.children())
        if (c->name == name) return c.get();
    return nullptr;
}

}  // namespace

void AIPath::OnDrawGizmos() {
    lines_.clear();
    int k = 1;
    for (std::size_t i = 0; i < object().children().size(); ++i, ++k) {
        engine::game_object* child = object().child(i);
        AINode* node = child->get_component<AINode>();
        if (!node) node = &child->add_component<AINode>();
        node->GizmosColor = pathColor;
        const std::string name = std::to_string(k);
        if (child->name != name) child->name = name;
        // With children named 1, x, 2, node 1 first links to the third child, still called 2; the
        // next pass finds x under its new name.
        engine::game_object* next = child_named(object(), std::to_string(k + 1));
        engine::game_object* previous = child_named(object(), std::to_string(k - 1));
        if (next) {
            lines_.emplace_back(child->position(), next->position());
            node->nextNode = next;
        }
        if (previous) node->previousNode = previous;
    }
}

}  // namespace game
