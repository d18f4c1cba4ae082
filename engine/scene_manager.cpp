/*
 * Turns a JSON build list into entries_, where an entry's position is its build index, and records
 * requests to change scene. Loads by name look up the index first, then share request_load() with
 * loads by index. No scene is switched here: the request is left in pending_, stamped with a frame
 * number.
 */
#include "engine/scene_manager.h"

#include <filesystem>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/asset_source.h"
#include "engine/json_reader.h"
#include "engine/log.h"

namespace engine {

bool scene_manager::load_build_list(const std::string& path) {
    std::optional<std::string> text = asset_source::read(path);
    if (!text) {
        debug_log::error("cannot read the build list " + path);
        return false;
    }
    // A list of name and file pairs, three levels deep; room to spare, but no more.
    constexpr std::size_t max_depth = 8;
    json_read_result read = read_json(*text, max_depth);
    if (!read.syntax_error.empty()) {
        debug_log::error("the build list " + path + " is not valid JSON: " + read.syntax_error);
        return false;
    }
    const nlohmann::json& j = read.document;
    // The order matters: indexing a const document with a key it lacks is undefined, so contains()
    // has to pass first.
    if (read.too_deep || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        debug_log::error("the build list " + path + " is not a {\"scenes\": [...]} document");
        return false;
    }
    // Entry files are joined to the list's own directory: "data/build.json" with "menu.json" gives
    // "data/menu.json". An absolute entry path replaces the directory.
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    std::vector<build_entry> list;
    for (auto& e : j["scenes"]) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") || !e["file"].is_string()) {
            debug_log::error("the build list " + path + " has an entry without a name and a file");
            return false;
        }
        list.push_back({e["name"].get<std::string>(), (dir / e["file"].get<std::string>()).string()});
    }
    // Replaced only after every entry has passed, so a failed load leaves the previous list and
    // its indices intact.
    entries_ = std::move(list);
    return true;
}

// With duplicate names the lowest index wins.
std::optional<int> scene_manager::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

// A refused index leaves an earlier pending request in place; an accepted one overwrites it, so
// the last request wins. In frame 7, a plain load is stamped 7 and a background load 8.
void scene_manager::request_load(int index, bool background) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        debug_log::error("Scene with build index " + std::to_string(index) + " is not in the build list");
        return;
    }
    pending_ = request{index, background, background ? frame_ + 1 : frame_};
}

void scene_manager::load(int build_index) { request_load(build_index, false); }
void scene_manager::load_async(int build_index) { request_load(build_index, true); }

void scene_manager::load(std::string_view name) {
    if (auto i = index_of(name)) return request_load(*i, false);
    debug_log::error("Scene '" + std::string(name) + "' is not in the build list");
}

void scene_manager::load_async(std::string_view name) {
    if (auto i = index_of(name)) return request_load(*i, true);
    debug_log::error("Scene '" + std::string(name) + "' is not in the build list");
}

}  // namespace engine
