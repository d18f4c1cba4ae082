#pragma once
// The level screen's on-screen driving controls: its buttons call these operations as they are
// pressed and let go, the steering wheel and joystick as they move. They all write the shared
// touch state the player's vehicle reads; switching the screen off lets every button go.
#include "engine/component.h"

namespace platform {

class driving_buttons final : public engine::component {
public:
    void Gas(bool down);
    void Brake(bool down);
    void Left(bool down);
    void Right(bool down);
    void Handbrake(bool down);
    void SteeringWheel(float degrees);
    void JoystickX(float x);
    void JoystickY(float y);

    void on_disable() override;
    void on_destroy() override;
};

}  // namespace platform
