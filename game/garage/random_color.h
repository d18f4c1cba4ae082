#pragma once
// Display vehicles' looks, drawn when they start (nothing is stored):
// - RandomColor paints a part's material with a random colour, metal, gloss, glow and livery; a
//   part with Controller false copies the drawing part named by script.
// - RandomNeonColor gives the neon under-glow (a glowing plane under the car, and the light on
//   the same object when it has one) a random colour.
// - Neon switches the neon object off and on again at the start.
// Painting works on a copy of the material for this object alone, so other objects that share
// the material keep their look.
#include <random>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class material;
class mesh_renderer;
}  // namespace engine

namespace game {

// The object's own copy of its renderer's material, made on first use and kept for the run
// under a name from the object's path (so loading the scene again reuses it).
engine::material* own_material_copy(engine::component& c, engine::mesh_renderer& r);

class RandomColor final : public engine::component {
public:
    bool Controller = true;
    int MatIndex = 0;  // the renderer has one slot, 0; another index paints slot 0 (logged)
    engine::mesh_renderer* CarRender = nullptr;
    RandomColor* script = nullptr;
    engine::material* CarMaterial = nullptr;
    std::string shader, texture;  // no effect on what is shown
    std::vector<std::string> LiveryTexture;
    engine::color color{1, 1, 1, 1};
    float metal = 0, gloss = 0;
    engine::color EmitColor{0, 0, 0, 0};
    int LiveryIndex = 0;

    void on_first_frame() override;
    // Draws (or copies) and paints at once, if not done yet: a copying part that starts first
    // has its drawing part go first this way.
    void paint();
    bool painted() const { return painted_; }

private:
    float uniform(float lo, float hi);
    bool painted_ = false;
    std::mt19937 random_{std::random_device{}()};
};

class RandomNeonColor final : public engine::component {
public:
    engine::mesh_renderer* projector = nullptr;
    std::string shader;
    std::string texture;
    engine::material* NeonMat = nullptr;
    engine::color color{1, 1, 1, 1};

    void on_first_frame() override;

private:
    std::mt19937 random_{std::random_device{}()};
};

class Neon final : public engine::component {
public:
    engine::game_object* neon = nullptr;

    void on_first_frame() override;
};

}  // namespace game
