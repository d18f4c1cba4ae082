#pragma once
// The minimap: a camera kept 25 units above the map plane over the player's vehicle, looking
// straight down with the top of the picture where the vehicle points. BilboardRender turns a
// map marker the way the main camera looks. MapManager makes the vehicle chosen under
// "SelectedCarrr" at its spawn point.
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/scene.h"

namespace game {

class MiniMap final : public engine::component {
public:
    engine::game_object* mapPlane = nullptr;
    engine::game_object* miniMapCamera = nullptr;

    void on_late_update() override;

    // The vehicle followed: the race vehicle when the level has one, else the spawned vehicle.
    static engine::game_object* followed_vehicle();
};

class BilboardRender final : public engine::component {
public:
    void on_late_update() override;
};

class MapManager final : public engine::component {
public:
    std::vector<engine::object_template> Cars;
    engine::game_object* SpawnPoint = nullptr;
    int ActiveCarNum = 0;
    engine::game_object* SoundObjet = nullptr;
    engine::audio_source* enviorment = nullptr;

    void on_first_frame() override;
};

}  // namespace game
