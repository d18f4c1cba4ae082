#include "game/presentation/terrain_draw.h"

#include <functional>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void TerrainDraw::on_first_frame() {
    if (!ter) {
        engine::debug_log::warning("TerrainDraw: no terrain set");
        return;
    }
    // The renderer draws pieces of one shape and material in one instanced draw; the terrain's
    // pieces are switched on here so that they all take part.
    int pieces = 0;
    std::function<void(engine::game_object&)> walk = [&](engine::game_object& o) {
        if (auto* mr = o.get_component<engine::mesh_renderer>()) mr->set_enabled(true), ++pieces;
        for (auto& c : o.children()) walk(*c);
    };
    walk(*ter);
    engine::debug_log::info("TerrainDraw: " + std::to_string(pieces) + " terrain pieces drawn instanced");
}

}  // namespace game
