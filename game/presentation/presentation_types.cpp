/*
 * Binds each presentation component to a name in the type registry, followed by the members
 * reachable by name: fields as data member pointers, operations as method pointers. The whole set
 * is added in one call, and a guard at the top makes a repeated call on the same registry do
 * nothing.
 */
#include "game/presentation/presentation_types.h"

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/post_effects.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "engine/wheel_collider.h"
#include "game/presentation/clsoe_stop_audio.h"
#include "game/presentation/date_hour.h"
#include "game/presentation/fps.h"
#include "game/presentation/rain_fallow.h"
#include "game/presentation/scren_shot_capture.h"
#include "game/presentation/skid_marks.h"
#include "game/presentation/sound_manager.h"
#include "game/presentation/terrain_draw.h"

namespace game {

// The guard asks for one name and lets it stand for the whole set, so ClsoeStopAudio must be
// registered nowhere else.
void register_presentation_types(engine::type_registry& types) {
    // A second registration would list every field and operation twice.
    if (types.registered("ClsoeStopAudio")) return;

    types.add<ClsoeStopAudio>("ClsoeStopAudio")
        .field("a_source", &ClsoeStopAudio::a_source)
        .op("MuteAudio", &ClsoeStopAudio::MuteAudio)
        .op("UnMuteAudio", &ClsoeStopAudio::UnMuteAudio);
    // skid and road are left out because on_update makes them during play; the templates they are
    // copied from are listed.
    types.add<SkidMarks>("SkidMarks")
        .field("CorrespondingCollider", &SkidMarks::CorrespondingCollider)
        .field("skidMarkPrefab", &SkidMarks::skidMarkPrefab)
        .field("onSlip", &SkidMarks::onSlip)
        .field("offSlip", &SkidMarks::offSlip)
        .field("debug", &SkidMarks::debug)
        .field("skiding", &SkidMarks::skiding)
        .field("roadFX", &SkidMarks::roadFX);
    // The operation names are the same strings RainFallow passes to invoke, so a rename has to be
    // made in both places.
    types.add<RainFallow>("RainFallow")
        .field("truck", &RainFallow::truck)
        .field("Effect", &RainFallow::Effect)
        .op("bul", &RainFallow::bul)
        .op("Rain", &RainFallow::Rain);
    types.add<TerrainDraw>("TerrainDraw").field("ter", &TerrainDraw::ter);
    types.add<DateHour>("DateHour")
        .field("Date", &DateHour::Date)
        .field("Hour", &DateHour::Hour)
        .field("Complete", &DateHour::Complete)
        .field("Stamp", &DateHour::Stamp);
    // The text style is made with the component and has no scene form.
    types.add<Fps>("Fps").field("label", &Fps::label).field("count", &Fps::count);
    types.add<fpss>("fpss");
    // _shotIndex is where numbering starts; next_file raises a negative value to 0.
    types.add<ScrenShotCapture>("ScrenShotCapture")
        .field("superSize", &ScrenShotCapture::superSize)
        .field("_shotIndex", &ScrenShotCapture::_shotIndex);
    // play is private and not listed; these two operations are the ways into it, each with its own
    // clip.
    types.add<SoundManager>("SoundManager")
        .field("audioSource", &SoundManager::audioSource)
        .field("buttonClickSound", &SoundManager::buttonClickSound)
        .field("notBuyingSound", &SoundManager::notBuyingSound)
        .field("anases", &SoundManager::anases)
        .op("ButtonClickManager", &SoundManager::ButtonClickManager)
        .op("notBuying", &SoundManager::notBuying);
}

}  // namespace game
