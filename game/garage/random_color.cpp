/*
 * Gives display parts and neon glows random looks by writing drawn values into materials copied
 * for the object. For car parts the work sits in paint(), which takes effect once: the first frame
 * or a copying part gets there first, and later calls return at once. A copying part runs paint()
 * on its script before reading its fields, so both hold the same draw whichever starts first. The
 * neon draws a colour of its own for plane and light.
 */
#include "game/garage/random_color.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace game {

engine::material* own_material_copy(engine::component& c, engine::mesh_renderer& r) {
    if (!r.surface) return nullptr;
    const std::string own = r.surface->name() + " (" + c.object().path() + ")";
    if (r.surface->name() == own) return r.surface;
    engine::scene* s = c.object().owner();
    if (!s) return r.surface;
    engine::material& m = s->rt().materials().get(own);
    // The copy starts with the source's colours, numbers and texture names, so whatever painting
    // leaves unset looks as before.
    for (auto& [name, value] : r.surface->properties()) {
        if (auto* col = std::get_if<engine::color>(&value)) m.set_color(name, *col);
        else if (auto* f = std::get_if<float>(&value)) m.set_float(name, *f);
        else if (auto* t = std::get_if<std::string>(&value)) m.set_texture(name, *t);
    }
    r.surface = &m;
    return &m;
}

float RandomColor::uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

void RandomColor::on_first_frame() { paint(); }

void RandomColor::paint() {
    if (painted_) return;
    // Raised before the work so that two parts naming each other as script cannot recurse for
    // ever: the inner call back returns at once.
    painted_ = true;
    CarRender = object().get_component<engine::mesh_renderer>();
    if (MatIndex != 0)
        engine::debug_log::warning("RandomColor: " + object().path() + " has one material slot; slot " +
                                   std::to_string(MatIndex) + " reads as 0");
    CarMaterial = CarRender ? own_material_copy(*this, *CarRender) : nullptr;
    if (Controller) {
        color = {uniform(0, 1), uniform(0, 1), uniform(0, 1), 1};
        metal = uniform(0, 1);
        gloss = uniform(0.4f, 1);
        engine::color glow{uniform(0, 1), uniform(0, 1), uniform(0, 1), 1};
        // Brightened past the drawn range: 0.8 becomes 1.2, and the alpha of 1 becomes 1.5.
        EmitColor = {glow.r * 1.5f, glow.g * 1.5f, glow.b * 1.5f, glow.a * 1.5f};
        // An empty list is kept away from the distribution, whose upper bound would be -1; three
        // liveries give 0 to 2.
        LiveryIndex = LiveryTexture.empty()
                          ? 0
                          : std::uniform_int_distribution<int>(0, static_cast<int>(LiveryTexture.size()) - 1)(random_);
    } else if (script && script != this) {
        script->paint();
        color = script->color;
        metal = script->metal;
        gloss = script->gloss;
        EmitColor = script->EmitColor;
        // Only the index is shared; the texture comes from this part's own list, so matching
        // liveries need the same order in both.
        LiveryIndex = script->LiveryIndex;
    } else {
        engine::debug_log::warning("RandomColor: " + object().path() + " copies no drawing part; its scene look stays");
    }
    // The draw is already in the fields here, so a part without a material can still serve as
    // another's script.
    if (!CarMaterial) {
        engine::debug_log::warning("RandomColor: " + object().path() + " has no renderer with a material");
        return;
    }
    CarMaterial->set_color("_Color", color);
    CarMaterial->set_color("_EmissionColor", EmitColor);
    CarMaterial->set_float("_Glossiness", gloss);
    CarMaterial->set_float("_Metallic", metal);
    if (LiveryIndex >= 0 && static_cast<std::size_t>(LiveryIndex) < LiveryTexture.size())
        CarMaterial->set_texture("_MainTex", LiveryTexture[static_cast<std::size_t>(LiveryIndex)]);
    else if (!LiveryTexture.empty())
        engine::debug_log::warning("RandomColor: livery " + std::to_string(LiveryIndex) + " of " + object().path() +
                                   " is not in its list; the texture stays");
}

void RandomNeonColor::on_first_frame() {
    projector = object().get_component<engine::mesh_renderer>();
    NeonMat = projector ? own_material_copy(*this, *projector) : nullptr;
    std::uniform_real_distribution<float> u(0, 1);
    color = {u(random_), u(random_), u(random_), 1};
    // Set before the material check, so the light is coloured even without a projector.
    if (auto* lamp = object().get_component<engine::light>()) lamp->tint = color;
    if (!NeonMat) {
        engine::debug_log::warning("RandomNeonColor: " + object().path() + " has no projector with a material");
        return;
    }
    NeonMat->set_color("_Color", color);
    // The glow itself: the plane shines in its colour whatever the light round it.
    NeonMat->set_color("_EmissionColor", color);
    NeonMat->set_texture("_ShadowTex", texture);
    NeonMat->set_texture("_FalloffTex", texture);
}

void Neon::on_first_frame() {
    if (!neon) return;
    // Off then on leaves the object switched on whatever state it began in.
    neon->set_active(false);
    neon->set_active(true);
}

}  // namespace game
