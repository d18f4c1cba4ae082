#pragma once
// The rim shop of the parking vehicle choice: four rim designs per vehicle, bought with "Coins"
// and chosen for the vehicle on show (the object tagged "Player", with its CarRings). Design 0
// of vehicles 0 and 1 is owned from every start of the screen; a balance equal to the price buys.
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class ui_text;
}

namespace game {

class CarRings;

class RingSport final : public engine::component {
public:
    CarRings* carRings = nullptr;  // found on the object tagged "Player"
    int id = 0;                    // declared; the operations use their argument
    std::vector<int> ringPrice;
    engine::ui_text* ScoreText = nullptr;
    std::vector<engine::game_object*> ringLocks;
    engine::game_object* Shop = nullptr;  // the not-enough-coins notice
    int carID = 0;

    void on_first_frame() override;
    void SelectRing(int k);
    void LoadRings();
    void CheakLocks();

private:
    engine::routine start();
    bool owned(int k) const;
};

}  // namespace game
