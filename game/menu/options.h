#pragma once
// The graphics options screen: resolution (0 = 640×480, 1 = 800×600, 2 = 1280×720), full
// screen, quality level 0-4, bloom and the player's name, each stored under its key ("Resolution"
// and "Quality" in this screen's own encoding). While the screen exists it applies resolution,
// full screen and quality every frame and keeps the name typed into the store.
#include <string>

#include "engine/audio.h"
#include "engine/component.h"

namespace engine {
class ui_input_field;
class ui_text;
}  // namespace engine

namespace game {

class Options final : public engine::component {
public:
    engine::ui_input_field* PlayerNameInput = nullptr;
    std::string PlayerName;
    int ResolutionSelected = 0;
    engine::ui_text* ResolutionOutput = nullptr;
    bool FullScreen = true;
    engine::ui_text* FullScreenOutput = nullptr;
    int QualitySelected = 0;
    engine::ui_text* QualityOutput = nullptr;
    bool Bloom = true;
    engine::ui_text* BloomOutput = nullptr;
    engine::audio_source* AuSource = nullptr;
    std::string ButtonSound, Accepted, Back;
    engine::component* Blur = nullptr;

    void on_first_frame() override;
    void on_update() override;

    void NextResolution();
    void PreviousResolution();
    void ChangeFullScreen();
    void NextQuality();
    void PreviousQuality();
    void ChangeBloom();
    void OpenOptions();
    void BackVoid();

private:
    void click();
    int asked_resolution_ = -1;  // the choice last handed to the window
    int asked_full_ = -1;
};

}  // namespace game
