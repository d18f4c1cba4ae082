#pragma once
// The mission buttons' handler: counts the start, shows the shared loading bar and loads the
// mission's scene four seconds later.
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class MissionPanelKontrol final : public engine::component {
public:
    engine::game_object* LoadingPanel = nullptr;
    // The button click; the game has no sound manager of its own, so the click is a source here.
    engine::audio_source* soundmanager = nullptr;

    void OpenMission(int levelindex);
    void LoadScene();

    int scene_index() const { return index; }

private:
    int index = 0;
};

}  // namespace game
