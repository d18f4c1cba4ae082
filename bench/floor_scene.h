#pragma once
// The floor the window's frame times are held against: a clear and one flat layer over the whole
// window, written as a scene file into dir. Returns the file's path.
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

inline std::string write_floor_scene(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::string file = (dir / "floor.json").string();
    std::ofstream(file) << R"({"name": "Floor", "objects": [
      {"name": "Main Camera", "components": [{"type": "Camera", "background": [0.4, 0.6, 0.9, 1]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}],
       "children": [{"name": "Layer", "components": [
         {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
         {"type": "Image", "color": [0.2, 0.3, 0.2, 1]}]}]}]})";
    return file;
}

}  // namespace bench
