#pragma once
// Swaps the mouse cursor's image while the pointer is over this object's collider (Over) or over a
// control whose pointer-enter and pointer-exit events the scene binds to OnUIEnter / OnUIExit
// (OverUI); Default otherwise. The window draws the image with its hotspot at its top left corner.
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class CursorScript final : public engine::component {
public:
    std::string Default;  // images of the texture library
    std::string Over;
    std::string OverUI;

    void on_first_frame() override;
    void on_update() override;
    void OnUIEnter();
    void OnUIExit();

    // The mouse pointer is over a collider of this object, seen through the scene's main camera.
    bool pointer_over_collider() const;

private:
    void set(const std::string& image);
    bool over_ = false;
};

}  // namespace game
