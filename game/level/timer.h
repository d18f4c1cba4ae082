#pragma once
// The level's elapsed-time label, "mm : ss : hh". It counts engine time, so time spent paused
// counts too.
#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class Timer final : public engine::component {
public:
    engine::ui_text* timerLabel = nullptr;

    void on_first_frame() override;
    void on_update() override;

private:
    float starttime = 0;
    float timecount = 0;
    int minutes = 0;
    int seconds = 0;
    int fraction = 0;
};

}  // namespace game
