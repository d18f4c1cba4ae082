#pragma once
// The settings screen: ambient sound, the sea's shader and the colour-grading flag as toggles
// (stored 3 on, 0 off, 0.3 s after a change, as the toggle then stands), quality buttons and a
// resolution label. This screen's "Quality" is the engine level its buttons pass (labels for
// 0, 3 and 5), its "Resolution" a screen height (506, 720, 1080; a missing one is written 720).
#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class ui_text;
class ui_toggle;
}  // namespace engine

namespace game {

class Settings final : public engine::component {
public:
    engine::ui_toggle* AmbientSound = nullptr;
    engine::ui_toggle* Sea = nullptr;
    engine::ui_toggle* amplifyColor = nullptr;
    engine::ui_text* resolutionState = nullptr;
    engine::ui_text* qualityState = nullptr;

    void on_first_frame() override;

    void Set_AmbientSound();
    void Set_Sea();
    void amplifyColor_Sea();
    void SetQualityLevel(int id);
    void SetResolution(int id);

private:
    engine::routine store_later(engine::ui_toggle* toggle, int which);
};

}  // namespace game
