#include "game/route/route_types.h"

#include "engine/type_registry.h"
#include "game/route/ai_control.h"

namespace game {

void register_route_types(engine::type_registry& types) {
    types.add<AIControl>("AIControl")
        .field("controlMode", &AIControl::controlMode)
        .field("firstAINode", &AIControl::firstAINode)
        .field("startPoint", &AIControl::startPoint)
        .field("CarsPrefabs", &AIControl::CarsPrefabs)
        .field("values", &AIControl::values)
        .field("InstantiatedCar", &AIControl::InstantiatedCar)
        .op("SaveData", &AIControl::SaveData)
        .op("LoadData", &AIControl::LoadData);
}

}  // namespace game
