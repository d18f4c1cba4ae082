/*
 * Builds a small test level as JSON text and saves it for the engine to load. level_options feeds
 * level_json, which splices the chosen values into a fixed template, and write_level puts the
 * result on disk. The sky and button colours travel inside the JSON, while the ground and crate
 * colours reach the scene only through paint, which sets them on materials the JSON refers to by
 * name. A test that checks ground or crate pixels therefore needs both the written level and a
 * call to paint.
 */
#pragma once
// A small level-like scene for drawing tests and the render benchmark: a ground plane, a crate,
// a sun, a lamp, a camera looking over the ground to the sky, and a canvas with a coloured
// button, a slider and a toggle. Colours are the test's own, so pixels can be checked.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/material.h"

namespace window_test {

inline constexpr engine::color sky{0.40f, 0.62f, 0.92f, 1};
// Not written to the JSON, so changing it affects only what paint sets on TestGround.
inline constexpr engine::color ground{0.25f, 0.55f, 0.20f, 1};
inline constexpr engine::color crate{0.75f, 0.45f, 0.20f, 1};
inline constexpr engine::color button{0.90f, 0.20f, 0.60f, 1};

struct level_options {
    float sun_intensity = 1.0f;
    bool lamp = false;  // a warm point light by the crate
    // Applies to the sun only; the lamp's JSON has no shadows key.
    bool shadows = true;
};

inline std::string level_json(const level_options& o) {
    // std::to_string gives fixed notation with six decimals, so 0.40f becomes 0.400000 and
    // anything finer is rounded away. It follows the C locale, and the JSON needs a point as the
    // decimal separator.
    auto f = [](float v) { return std::to_string(v); };
    // Gives a four-number array with alpha last, so sky becomes [0.400000, 0.620000, 0.920000,
    // 1.000000].
    auto c = [&](engine::color k) { return "[" + f(k.r) + ", " + f(k.g) + ", " + f(k.b) + ", " + f(k.a) + "]"; };
    // The text starts with its own comma because it follows the Wheel object in the list. With the
    // lamp off it is empty, and the comma before Canvas still joins Wheel to Canvas, so the array
    // stays valid either way.
    std::string lamp = o.lamp ? R"(,
    {"name": "Lamp", "position": [-1.5, 1.2, -2.5],
     "components": [{"type": "Light", "light_type": 1, "range": 7, "intensity": 3, "color": [1, 0.85, 0.6, 1]}]})"
                              : "";
    return R"({
  "name": "WindowTestLevel",
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.5, -9], "rotation": [8, 0, 0],
     "components": [{"type": "Camera", "field_of_view": 60, "near_clip": 0.3, "far_clip": 800, "background": )" +
           c(sky) + R"(}]},
    {"name": "Sun", "rotation": [50, -30, 0],
     "components": [{"type": "Light", "intensity": )" +
           f(o.sun_intensity) + R"(, "shadows": )" + (o.shadows ? "true" : "false") + R"(}]},
    {"name": "Ground", "scale": [600, 1, 600],
     "components": [{"type": "MeshRenderer", "mesh": 3, "material": "TestGround"}]},
    {"name": "Crate", "position": [0, 1, 0], "rotation": [0, 30, 0], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer", "mesh": 0, "material": "TestCrate"}]},
    {"name": "Wheel", "position": [3, 0.5, -1], "components": [{"type": "MeshRenderer", "mesh": 4, "material": "TestCrate"}]})" +
           lamp + R"(,
    {"name": "Canvas",
     "components": [{"type": "Canvas"}, {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}],
     "children": [
       {"name": "Go", "components": [
          {"type": "RectTransform", "anchor_min": [1, 0], "anchor_max": [1, 0], "size_delta": [200, 80], "anchored_position": [-140, 80]},
          {"type": "Image", "color": )" +
           c(button) + R"(},
          {"type": "Button"}],
        "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "size_delta": [200, 30], "anchored_position": [0, -26]},
          {"type": "Text", "text": "GO", "color": [1, 1, 1, 1], "font_size": 18}]}]},
       {"name": "Volume", "components": [
          {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "size_delta": [300, 24], "anchored_position": [200, 60]},
          {"type": "Image", "color": [0.1, 0.1, 0.12, 1], "sprite": "slider_back"},
          {"type": "Slider", "value": 0, "min_value": 0, "max_value": 10}],
        "children": [{"name": "Fill", "components": [
          {"type": "RectTransform", "size_delta": [300, 24]},
          {"type": "Image", "color": [1, 0.8, 0.1, 1], "sprite": "slider_fill"}]}]},
       {"name": "Lights", "components": [
          {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "size_delta": [60, 60], "anchored_position": [60, 140]},
          {"type": "Image", "color": [0.2, 0.2, 0.25, 1], "sprite": "toggle"},
          {"type": "Toggle", "is_on": false}],
        "children": [{"name": "Checkmark", "components": [
          {"type": "RectTransform", "size_delta": [40, 40]},
          {"type": "Image", "color": [0.3, 1, 0.4, 1], "sprite": "checkmark"}]}]}
     ]}
  ]
})";
}

// Writes the scene into dir and returns its file.
inline std::string write_level(const std::filesystem::path& dir, const level_options& o, const std::string& name = "level.json") {
    std::filesystem::create_directories(dir);
    std::filesystem::path p = dir / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller gets the path. An existing file of the same name is replaced, so levels that must
    // coexist in dir need different names.
    std::ofstream(p) << level_json(o);
    return p.string();
}

// The names here must match the "material" values in level_json. Wheel shares TestCrate, so it
// takes the crate colour too.
inline void paint(engine::material_library& m) {
    m.get("TestGround").set_color("_Color", ground);
    m.get("TestGround").set_float("_Glossiness", 0.1f);
    m.get("TestCrate").set_color("_Color", crate);
}

}  // namespace window_test
