#pragma once
// A look-around hint shown for 3 seconds when a scene starts in the vehicle package's first
// camera view.
#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class game_object;
}

namespace game {

class Anim360D final : public engine::component {
public:
    engine::game_object* Image360D = nullptr;

    void on_first_frame() override;
    void Open360D();
    engine::routine Close360D(float time);
};

}  // namespace game
