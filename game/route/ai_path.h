#pragma once
// A waypoint route: the path object whose direct children are its nodes. Drawing it (the
// editor's pass, or tools/race_paths.py offline) names the children 1..n in sibling order, links
// each to the children named one more and one less, and colours them. A closed circuit links the
// last node's nextNode to node 1 in the scene; drawing never touches that link.
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class AIPath final : public engine::component {
public:
    engine::color pathColor{1, 0.5f, 0, 1};

    // One drawing pass. Children without an AINode get one. Because links are looked up by
    // name, a child renamed in this pass is linked on the next one.
    void OnDrawGizmos();

    // The lines the last pass drew, from a node to its next one. Valid until the next pass.
    const std::vector<std::pair<engine::vec3, engine::vec3>>& lines() const { return lines_; }

private:
    std::vector<std::pair<engine::vec3, engine::vec3>> lines_;
};

}  // namespace game
