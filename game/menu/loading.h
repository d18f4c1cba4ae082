#pragma once
// A small loading bar whose counter all instances share: one completing stops them all.
#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class BannerReklam;

class Loading final : public engine::component {
public:
    // Shared by every instance for the whole run; others restart it by setting 0 and true.
    static inline float fillCount = 0;  // percent
    static inline bool isloading = true;

    engine::ui_image* LoadingBar = nullptr;
    engine::game_object* LoadingPanel = nullptr;  // hidden when the counter completes
    int katsayi = 40;                             // percent per second
    engine::game_object* EntaringPanel = nullptr;  // declared by the design, not used
    BannerReklam* bannerReklam = nullptr;          // declared by the design, not used

    void on_update() override;
    void LoadingFinish();

    bool sound_flag() const { return isSound; }

private:
    bool isSound = false;  // set on completion; nothing reads it
};

}  // namespace game
