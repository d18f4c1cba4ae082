#pragma once
// The door of the player's vehicle (the bus door). The HUD's door button toggles it; passengers
// board only while it is open.
#include <string>

#include "engine/component.h"

namespace engine {
class animator;
class audio_source;
}  // namespace engine

namespace game {

class OpenKapı final : public engine::component {
public:
    engine::animator* kapıAnimator = nullptr;  // its bool "openKapi" is true while the door is open
    bool deger = false;                        // true while the door is open
    engine::audio_source* source = nullptr;
    std::string beepsound;  // played on every toggle

    void on_first_frame() override;

    // Toggles the door from the animator's state and beeps.
    void OpenKapi();
};

}  // namespace game
