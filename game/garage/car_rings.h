#pragma once
// The rims of a vehicle of the per-type selection: when created it shows the design stored for
// the chosen vehicle ("CarID" value + "RingID", 0-3). Set k holds design k, one object per wheel,
// the same wheel at the same index in every set; a stored value outside 0-3 leaves the rims as
// the scene has them. RingSport calls show() after a choice.
#include <array>
#include <vector>

#include "engine/component.h"

namespace game {

class CarRings final : public engine::component {
public:
    std::vector<engine::game_object*> rings_0, rings_1, rings_2, rings_3;

    void on_created() override;

    // Shows design r on every wheel and hides the others there; r outside 0-3 changes nothing.
    void show(int r);
    std::array<std::vector<engine::game_object*>*, 4> sets() { return {&rings_0, &rings_1, &rings_2, &rings_3}; }

private:
    int carID = 0;
};

}  // namespace game
