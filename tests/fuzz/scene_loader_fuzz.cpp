// Any bytes as a scene file, read the way the game and `drivesim --validate` read one (the same
// loader, with every component type the game has), built into a scene and destroyed again.
//
// Most mutated bytes are no longer JSON and stop in the parser. So bytes that are not JSON also
// steer edits of a real scene (values swapped for others of the document or for odd ones, keys
// renamed, names of templates and objects put where references go), and that scene is loaded
// too: this reaches the fields, the references and the template checks.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/type_registry.h"

namespace {

using json = nlohmann::json;

// The depth of the deepest object, walked without recursion.
std::size_t deepest(const engine::scene& s) {
    std::size_t most = 0;
    std::vector<std::pair<const engine::game_object*, std::size_t>> todo;
    for (auto& r : s.roots()) todo.push_back({r.get(), 1});
    while (!todo.empty()) {
        auto [o, depth] = todo.back();
        todo.pop_back();
        most = std::max(most, depth);
        for (auto& c : o->children()) todo.push_back({c.get(), depth + 1});
    }
    return most;
}

const std::string kFile = "fuzz.json";

void load(std::string_view text) {
    engine::runtime rt(std::make_unique<engine::store>(), nullptr);
    std::vector<std::string> errors;
    engine::scene s(rt, "Fuzz", 0);
    engine::scene_loader(engine::type_registry::global(), rt.materials()).load_text(text, kFile, s, errors);
    // Every problem names the file; and however the file nests, what was built stays within the
    // depth the loader allows (each object takes two levels: itself and its children list).
    for (const std::string& e : errors)
        if (e.rfind(kFile + ": ", 0) != 0) std::abort();
    if (deepest(s) > engine::scene_loader::max_depth / 2) std::abort();
}

// The valid scenes of the corpus, to edit.
const std::vector<json>& seeds() {
    static const std::vector<json> all = [] {
        std::vector<json> out;
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(DRIVESIM_TEST_DIR "/fuzz/corpus/scene_loader", ec))
            files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            engine::json_read_result r = engine::read_json(text, engine::scene_loader::max_depth);
            if (r.syntax_error.empty() && !r.too_deep && r.document.is_object()) out.push_back(std::move(r.document));
        }
        return out;
    }();
    return all;
}

class choices {
public:
    choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t pick(std::size_t n) {
        std::size_t v = 0;
        for (int i = 0; i < 3; ++i) v = v << 8 | (at_ < size_ ? data_[at_++] : 0);
        return n ? v % n : 0;
    }
    bool left() const { return at_ < size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct node {
    json* value;
    json* parent;
    std::string key;    // in an object parent
    std::size_t index;  // in an array parent
    std::size_t depth;
};

std::vector<node> nodes_of(json& doc) {
    std::vector<node> out{{&doc, nullptr, {}, 0, 1}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        json* v = out[i].value;
        const std::size_t d = out[i].depth;
        if (v->is_object())
            for (auto it = v->begin(); it != v->end(); ++it) out.push_back({&*it, v, it.key(), 0, d + 1});
        else if (v->is_array())
            for (std::size_t k = 0; k < v->size(); ++k) out.push_back({&(*v)[k], v, {}, k, d + 1});
    }
    return out;
}

std::size_t height_of(const json& v) {
    std::size_t most = 0;
    std::vector<std::pair<const json*, std::size_t>> todo{{&v, 1}};
    while (!todo.empty()) {
        auto [x, h] = todo.back();
        todo.pop_back();
        most = std::max(most, h);
        if (x->is_structured())
            for (const auto& c : *x) todo.push_back({&c, h + 1});
    }
    return most;
}

// Names a reference field might hold: the templates' and the objects' of the document.
std::vector<std::string> names_in(const std::vector<node>& nodes) {
    std::vector<std::string> out;
    for (const node& n : nodes)
        if (n.key == "name" && n.value->is_string()) out.push_back(n.value->get<std::string>());
    return out;
}

json edited(const std::uint8_t* data, std::size_t size) {
    choices c(data, size);
    json doc = seeds()[c.pick(seeds().size())];
    static const json odd[] = {nullptr, true, false, 0, -1, 32, 2147483648LL, -2147483649LL, 1e30, -1e-30, 0.5, "",
                               "Untagged", "Canvas", "Canvas/MainMenu", "Main Camera", json::array(), json::object(),
                               json::array({0, 0}), json::array({1, 2, 3, 4, 5})};
    static const char* keys[] = {"name", "tag", "active", "layer", "position", "rotation", "scale", "components",
                                 "children", "type", "enabled", "objects", "templates", "trailer", "CarsPrefabs", "x"};
    constexpr std::size_t most_nodes = 40000, most_depth = 160;
    for (int edit = 0, edits = 1 + static_cast<int>(c.pick(12)); edit < edits && c.left(); ++edit) {
        std::vector<node> nodes = nodes_of(doc);
        node& n = nodes[c.pick(nodes.size())];
        switch (c.pick(7)) {
            case 0:
                *n.value = odd[c.pick(std::size(odd))];
                break;
            case 1: {  // another value of the document here
                const node& from = nodes[c.pick(nodes.size())];
                if (nodes.size() + nodes_of(*from.value).size() > most_nodes) break;
                if (n.depth + height_of(*from.value) > most_depth) break;
                json copy = *from.value;
                *n.value = std::move(copy);
                break;
            }
            case 2:  // gone
                if (!n.parent) break;
                if (n.parent->is_object()) n.parent->erase(n.key);
                else n.parent->erase(n.index);
                break;
            case 3:
                if (n.depth + height_of(*n.value) < most_depth) *n.value = json::array({std::move(*n.value)});
                break;
            case 4: {  // a name of the document, where a reference might be
                const std::vector<std::string> names = names_in(nodes);
                if (!names.empty()) *n.value = names[c.pick(names.size())];
                break;
            }
            case 5:  // one more of a list's elements
                if (n.value->is_array() && !n.value->empty() && nodes.size() * 2 < most_nodes)
                    n.value->push_back(json((*n.value)[c.pick(n.value->size())]));
                break;
            default:  // a key renamed
                if (n.parent && n.parent->is_object()) {
                    json moved = std::move(*n.value);
                    n.parent->erase(n.key);
                    (*n.parent)[keys[c.pick(std::size(keys))]] = std::move(moved);
                }
                break;
        }
    }
    return doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        app::register_all_types();
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    load(text);
    if (!seeds().empty() && !engine::read_json(text, engine::scene_loader::max_depth).syntax_error.empty())
        load(edited(data, size).dump());
    return 0;
}
