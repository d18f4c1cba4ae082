#include "game/presentation/presentation_types.h"

#include "engine/type_registry.h"
#include "game/presentation/clsoe_stop_audio.h"

namespace game {

void register_presentation_types(engine::type_registry& types) {
    // A second registration would list every field and operation twice.
    if (types.registered("ClsoeStopAudio")) return;

    types.add<ClsoeStopAudio>("ClsoeStopAudio")
        .field("a_source", &ClsoeStopAudio::a_source)
        .op("MuteAudio", &ClsoeStopAudio::MuteAudio)
        .op("UnMuteAudio", &ClsoeStopAudio::UnMuteAudio);
}

}  // namespace game
