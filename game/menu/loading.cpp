/*
 * Fills a loading bar over time; each running instance adds to the shared counter, so two at rate
 * 40 finish in 1.25 seconds, not 2.5.
 */
#include "game/menu/loading.h"

#include "engine/game_object.h"
#include "engine/time_state.h"

namespace game {

void Loading::on_update() {
    if (!isloading) return;
    fillCount += time().delta_time() * static_cast<float>(katsayi);
    if (LoadingBar) LoadingBar->set_fill_amount(fillCount / 100.0f);
    if (fillCount >= 100.0f) LoadingFinish();
}

void Loading::LoadingFinish() {
    fillCount = 0;
    if (LoadingPanel) LoadingPanel->set_active(false);
    isloading = false;
    isSound = true;
}

}  // namespace game
