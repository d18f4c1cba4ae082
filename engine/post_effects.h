#pragma once
// Screen effects a camera asks for by carrying these components: the window's renderer applies
// those of the camera that fills the most of the screen after the scene is drawn, before the UI.
// Disabled components (or headless runs) cost nothing.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// Bright parts of the picture glow into their surroundings.
class bloom_effect final : public component {
public:
    float threshold = 0.65f;  // brightness (0..1) above which a pixel glows
    float intensity = 0.9f;   // how much of the glow is added back
};

// A colour grade over the whole picture: saturation and contrast about mid grey, then a tint.
class color_grading final : public component {
public:
    float saturation = 1.35f;
    float contrast = 1.15f;
    color tint{1.04f, 1.0f, 0.92f, 1};
};

// A soft blur of the scene behind a screen that sits over it (an options panel).
class blur_effect final : public component {
public:
    float radius = 3;  // in pixels of the half-size picture
};

// What the renderer applies this frame; all off when no camera asks.
struct post_effect_request {
    const bloom_effect* bloom = nullptr;
    const color_grading* grading = nullptr;
    const blur_effect* blur = nullptr;
    bool any() const { return bloom || grading || blur; }
};

// The active, enabled effects on the given camera's object.
post_effect_request post_effects_of(const component* camera);

}  // namespace engine
