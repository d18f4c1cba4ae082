#pragma once
// The lock on one mission button: the mission opens once the stored mission progress reaches
// KilitNum, otherwise its button stays disabled under the lock icon.
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class MissionKilit final : public engine::component {
public:
    engine::game_object* kilit = nullptr;          // the lock icon
    engine::game_object* MissionButton = nullptr;  // holds the mission's button
    int KilitNum = 0;

    void on_first_frame() override;

    int mission_index_num() const { return MissionIndexNum; }

private:
    int MissionIndexNum = 0;
};

}  // namespace game
