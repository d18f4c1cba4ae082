#include "game/presentation/presentation_types.h"

#include "engine/type_registry.h"
#include "engine/wheel_collider.h"
#include "game/presentation/clsoe_stop_audio.h"
#include "game/presentation/skid_marks.h"

namespace game {

void register_presentation_types(engine::type_registry& types) {
    // A second registration would list every field and operation twice.
    if (types.registered("ClsoeStopAudio")) return;

    types.add<ClsoeStopAudio>("ClsoeStopAudio")
        .field("a_source", &ClsoeStopAudio::a_source)
        .op("MuteAudio", &ClsoeStopAudio::MuteAudio)
        .op("UnMuteAudio", &ClsoeStopAudio::UnMuteAudio);
    types.add<SkidMarks>("SkidMarks")
        .field("CorrespondingCollider", &SkidMarks::CorrespondingCollider)
        .field("skidMarkPrefab", &SkidMarks::skidMarkPrefab)
        .field("onSlip", &SkidMarks::onSlip)
        .field("offSlip", &SkidMarks::offSlip)
        .field("debug", &SkidMarks::debug)
        .field("skiding", &SkidMarks::skiding)
        .field("roadFX", &SkidMarks::roadFX);
}

}  // namespace game
