#pragma once
// Collects the race scene's cameras by tag ("MainCamera", "Camera1".."Camera4") and shows one at
// a time; NextCam (a control) shows the next. Tags the scene lacks are named in the debug log
// and leave their entry as the scene set it.
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class camera;
}

namespace game {

class CameraManager final : public engine::component {
public:
    std::vector<engine::camera*> Cams = std::vector<engine::camera*>(5, nullptr);
    int CameraID = 0;

    void on_first_frame() override;
    void NextCam();

    static constexpr int tagged_cameras = 5;

private:
    engine::routine collect();
    void show_only(int id);
};

}  // namespace game
