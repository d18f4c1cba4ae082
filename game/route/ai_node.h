#pragma once
// One node of a waypoint route: its links to the next and the previous node, its brake flag and
// its drawing colour. The node's position and facing are its object's; a node faces its
// nextNode, and the route follower's passed and backward tests use that facing.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class game_object;
template <class S>
class fields_of;
}  // namespace engine

namespace game {

struct NodeSetting {
    bool brakeing = false;  // a fast, steering vehicle slows down here

    static void describe(engine::fields_of<NodeSetting>& f);
};

class AINode final : public engine::component {
public:
    engine::game_object* nextNode = nullptr;
    engine::game_object* previousNode = nullptr;
    NodeSetting nodeSetting;
    engine::color GizmosColor{1, 1, 1, 1};

    // The editor's drawing of the node: turns it to face nextNode (world up kept) and answers the
    // colour of its sphere: red for a braking node, else GizmosColor.
    engine::color OnDrawGizmos();

    static constexpr engine::color brake_color{1, 0, 0, 1};
};

// The AINode on a node object, or null (for a null object too).
AINode* node_of(const engine::game_object* node);

}  // namespace game
