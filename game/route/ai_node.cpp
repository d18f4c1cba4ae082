/*
 * Looks up a node's component and, when the node is drawn, turns it along its route.
 */
#include "game/route/ai_node.h"

#include "engine/game_object.h"
#include "engine/type_registry.h"
#include "game/route/route_math.h"

namespace game {

void NodeSetting::describe(engine::fields_of<NodeSetting>& f) { f.field("brakeing", &NodeSetting::brakeing); }

AINode* node_of(const engine::game_object* node) { return node ? node->get_component<AINode>() : nullptr; }

engine::color AINode::OnDrawGizmos() {
    // A node linked to itself, or lying on its next node, gives no direction, so its rotation is
    // kept.
    if (nextNode && nextNode != &object()) {
        engine::vec3 to = nextNode->position() - object().position();
        if (engine::length(to) > 1e-6f) object().set_rotation(route_math::look_rotation(to));
    }
    return nodeSetting.brakeing ? brake_color : GizmosColor;
}

}  // namespace game
