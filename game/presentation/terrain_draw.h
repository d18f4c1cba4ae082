#pragma once
// Switches on instanced drawing for the level's terrain on the first frame: its ground pieces
// share one shape and material, so the renderer draws them in one go.
#include "engine/component.h"

namespace engine {
class mesh_renderer;
}

namespace game {

class TerrainDraw final : public engine::component {
public:
    engine::game_object* ter = nullptr;  // the terrain, set in the scene

    void on_first_frame() override;
};

}  // namespace game
