#include "game/missions/missions_types.h"

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/type_registry.h"
#include "engine/wheel_collider.h"
#include "game/missions/gate_control.h"
#include "game/missions/open_kapi.h"
#include "game/missions/red_light_ceza.h"
#include "game/missions/trafic_detect.h"
#include "game/missions/trailer.h"

namespace game {

void register_missions_types(engine::type_registry& types) {
    types.add<OpenKapı>("OpenKapı")
        .field("kapıAnimator", &OpenKapı::kapıAnimator)
        .field("deger", &OpenKapı::deger)
        .field("source", &OpenKapı::source)
        .field("beepsound", &OpenKapı::beepsound)
        .op("OpenKapi", &OpenKapı::OpenKapi);
    types.add<GateControl>("GateControl").field("gate", &GateControl::gate);
    types.add<Trailer>("Trailer")
        .field("Wheel_Colliders", &Trailer::Wheel_Colliders)
        .field("Wheel_Transforms", &Trailer::Wheel_Transforms)
        .field("centerOfMass", &Trailer::centerOfMass);
    types.add<TraficDetect>("TraficDetect").field("cube", &TraficDetect::cube).op("opencube", &TraficDetect::opencube);
    types.add<RedLightCeza>("RedLightCeza");
}

}  // namespace game
