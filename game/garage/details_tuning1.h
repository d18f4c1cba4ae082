#pragma once
// The suspension screen of the main menu: camber, wheel offset and ride height of the showroom
// vehicle on show, front and rear, from six sliders. Every change is worked out from the stock
// positions (never added up) and shows at once; Back stores the six values under the vehicle's
// name. The rear height is kept and stored but moves nothing.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
template <class S>
class fields_of;
}  // namespace engine

namespace game {

class MainMenu;

struct Cars {
    std::string name;
    engine::game_object* WheelFL = nullptr;
    engine::game_object* WheelFR = nullptr;
    engine::game_object* WheelRL = nullptr;
    engine::game_object* WheelRR = nullptr;
    engine::game_object* Body = nullptr;
    engine::game_object* Tuning = nullptr;
    engine::vec3 StockWheelFL{}, StockWheelFR{}, StockWheelRL{}, StockWheelRR{}, StockBody{}, StockTuning{};

    static void describe(engine::fields_of<Cars>& f);
};

class DetailsTuning1 final : public engine::component {
public:
    std::vector<Cars> car;
    MainMenu* mainMenu = nullptr;
    int CarSelected = 0;
    int PreviousCarSelected = 0;
    engine::audio_source* AuSource = nullptr;
    std::string ButtonSound;
    float FrontCamber = 0, BackCamber = 0, FrontOffset = 0, BackOffset = 0, FrontHeight = 0, BackHeight = 0;

    void on_first_frame() override;
    void on_update() override;

    void SetFrontCamber(float Fcam);
    void SetBackCamber(float Bcam);
    void SetFrontOffSet(float Fset);
    void SetBackOffSet(float Bset);
    void SetFrontHeight(float Fhei);
    void SetBackHeight(float Bhei);
    void Back();
    void Load();

private:
    // The record of the vehicle on show; null (logged once per vehicle) when the list lacks it.
    Cars* current();
    void apply_front_camber();
    void apply_back_camber();
    void apply_front_offset();
    void apply_back_offset();
    void apply_front_height();
    int warned_ = -1;
};

}  // namespace game
