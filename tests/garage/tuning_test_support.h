#pragma once
// A small garage written by the test: two showroom models and a vehicle template, each with its
// part objects as children ("Parts/FrontBumper/0".."/k", "Parts/Wheels/i/FR" ...), the tuning
// shop's screen wired to the first two models, and a bare MainMenu whose currentVehicleNumber
// the test moves as the showroom would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "game/state/keys.h"

namespace garagetest {

using json = nlohmann::json;
using rows = std::map<std::string, engine::stored_value>;

template <class K, class V>
std::pair<const std::string, engine::stored_value> row(const K& key, V value) {
    using T = typename K::value_type;
    return {std::string(key.text), engine::stored_value(std::in_place_type<T>, value)};
}

// One category as the scenes lay it out.
struct category {
    game::TuningPart part;
    const char* folder;      // child folder under "Parts"
    const char* list;        // list field of TuningCars
    const char* object;      // the part record's object field
    int parts;               // parts of this category on every test model
    bool blur_when_refused;  // the popup's blur comes on for these four
};

inline const std::array<category, 7>& categories() {
    static const std::array<category, 7> all{{
        {game::TuningPart::FrontBumper, "FrontBumper", "FrontBumpers", "FrontBumper", 3, true},
        {game::TuningPart::RearBumper, "RearBumper", "RearBumpers", "RearBumper", 2, false},
        {game::TuningPart::SideSkirt, "SideSkirt", "SideSkirts", "SideSkirt", 3, true},
        {game::TuningPart::Hood, "Hood", "Hoods", "Hood", 2, true},
        {game::TuningPart::Roof, "Roof", "Roofs", "Roof", 2, true},
        {game::TuningPart::Spoiler, "Spoiler", "spoilers", "Spoiler", 3, false},
        {game::TuningPart::Wheel, "Wheels", "Wheels", nullptr, 2, false},
    }};
    return all;
}

inline int price(int c, int i) { return 1000 + 100 * c + 10 * i; }

inline const std::array<const char*, 4> road_wheels{"FR", "RR", "FL", "RL"};
inline const std::array<const char*, 4> extra_wheels{"L1", "R1", "L2", "R2"};
// Wheel set 1 of every model has a second axle; set 0 has none.
inline bool has_extras(int set) { return set == 1; }

inline json node(const std::string& name, json children = json::array(), json components = json::array()) {
    return json{{"name", name}, {"children", std::move(children)}, {"components", std::move(components)}};
}

// "Parts" with every part object; all start shown, so a test sees what the components hide.
// With sets_after_first_off the holder of every wheel set but the first starts switched off, as
// the game's scenes store it, so a test sees whether a fitted set really comes into view.
inline json parts_tree(bool sets_after_first_off = false) {
    json folders = json::array();
    for (const category& c : categories()) {
        json items = json::array();
        for (int i = 0; i < c.parts; ++i) {
            if (c.part != game::TuningPart::Wheel) {
                items.push_back(node(std::to_string(i)));
                continue;
            }
            json wheels = json::array();
            for (const char* w : road_wheels) wheels.push_back(node(w));
            if (has_extras(i))
                for (const char* w : extra_wheels) wheels.push_back(node(w));
            items.push_back(node(std::to_string(i), wheels));
            if (sets_after_first_off && i > 0) items.back()["active"] = false;
        }
        folders.push_back(node(c.folder, items));
    }
    return node("Parts", folders);
}

// The part lists of a model at prefix ("Car0/" in the scene, "" inside a template). The shop's
// extra slots are ExtraWheelL22 / R22, the loader's ExtraWheelL2 / R2; display tuning has none.
enum class lists_for { shop, loader, random };
inline json tuning_car(const std::string& prefix, const std::string& car_name, lists_for who) {
    json car{{"CarName", car_name}};
    for (std::size_t ci = 0; ci < categories().size(); ++ci) {
        const category& c = categories()[ci];
        json list = json::array();
        for (int i = 0; i < c.parts; ++i) {
            const std::string at = prefix + "Parts/" + c.folder + "/" + std::to_string(i);
            json rec;
            if (c.part != game::TuningPart::Wheel) {
                rec[c.object] = at;
            } else {
                rec = {{"WheelFR", at + "/FR"}, {"WheelRR", at + "/RR"}, {"WheelFL", at + "/FL"}, {"WheelRL", at + "/RL"}};
                if (who != lists_for::random) {
                    const bool x = has_extras(i);
                    const std::string l2 = who == lists_for::shop ? "ExtraWheelL22" : "ExtraWheelL2";
                    const std::string r2 = who == lists_for::shop ? "ExtraWheelR22" : "ExtraWheelR2";
                    rec["ExtraWheelL1"] = x ? json(at + "/L1") : json(nullptr);
                    rec["ExtraWheelR1"] = x ? json(at + "/R1") : json(nullptr);
                    rec[l2] = x ? json(at + "/L2") : json(nullptr);
                    rec[r2] = x ? json(at + "/R2") : json(nullptr);
                }
            }
            if (who == lists_for::shop) rec["Price"] = price(static_cast<int>(ci), i);
            list.push_back(rec);
        }
        car[c.list] = list;
    }
    return car;
}

inline json button(const std::string& name, const std::string& op, json arg = nullptr) {
    json call{{"target", "Shop"}, {"op", op}};
    if (!arg.is_null()) call["arg"] = arg;
    return node(name, json::array(), json::array({{{"type", "Button"}, {"on_click", json::array({call})}}}));
}

struct scene_options {
    int shop_vehicles = 2;  // TuningCar entries (vehicles 0 and 1 share the CarName "Sport")
    json display_components = json::array();  // components of the template's root
    bool sets_after_first_off = false;        // see parts_tree
};

inline json garage_scene(const scene_options& o = {}) {
    json images = json::array();
    json image_paths = json::array();
    for (int i = 0; i < 7; ++i) {
        images.push_back(node("Category" + std::to_string(i), json::array(), json::array({{{"type", "Image"}}})));
        image_paths.push_back("UI/Images/Category" + std::to_string(i));
    }
    json cars = json::array();
    for (int v = 0; v < o.shop_vehicles; ++v) cars.push_back(tuning_car("Car" + std::to_string(v) + "/", "Sport", lists_for::shop));
    json shop = {{"type", "TuningController"},
                 {"TuningCar", cars},
                 {"mainMenu", "Menu"},
                 {"colorPanel", "UI/ColorPanel"},
                 {"butonlar", "UI/Buttons"},
                 {"CategoryImage", image_paths},
                 {"Locked", "UI/Locked"},
                 {"PartPrice", "UI/PartPrice"},
                 {"Buy", "UI/Buttons/Buy"},
                 {"Fit", "UI/Buttons/Fit"},
                 {"NotMoney", "UI/NotMoney"},
                 {"ButtonSound", "click"},
                 {"BuySound", "buy"},
                 {"NotMoneySound", "nomoney"},
                 {"FitSound", json::array({"fit0", "fit1"})},
                 {"Blur", "UI/Blur"}};
    json ui_buttons = json::array({button("Buy", "BuyPart"), button("Fit", "SelectTuningPart"), button("Next", "NextTuningPart"),
                                   button("Previous", "PreviousTuningPart")});
    json ui = node("UI", json::array({node("Images", images), node("ColorPanel"), node("Buttons", ui_buttons),
                                      node("Locked", json::array(), json::array({{{"type", "Text"}}})),
                                      node("PartPrice", json::array(), json::array({{{"type", "Text"}}})),
                                      node("Blur", json::array(), json::array({{{"type", "Image"}, {"enabled", false}}})),
                                      button("Back", "Back"), button("NotMoneyClose", "NotMoneyBack")}));
    ui["children"].push_back(node("NotMoney"));
    ui["children"].back()["active"] = false;
    json objects = json::array({node("Menu", json::array(), json::array({{{"type", "MainMenu"}}})),
                                node("Shop", json::array(), json::array({shop, {{"type", "AudioSource"}}})), ui});
    for (int v = 0; v < 2; ++v)
        objects.push_back(node("Car" + std::to_string(v), json::array({parts_tree(o.sets_after_first_off)})));
    json vehicle = node("Vehicle1", json::array({parts_tree(o.sets_after_first_off)}), o.display_components);
    return json{{"objects", objects}, {"templates", json::array({vehicle})}};
}

class garage_fixture : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60;

    void SetUp() override {
        app::register_all_types();
        engine::debug_log::clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        dir_ = std::filesystem::path(::testing::TempDir()) / ("drivesim_garage_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        rt_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Loads the scene on a store holding rows; no frame has run when this returns.
    engine::runtime& start(const rows& stored = {}, const json& scene = garage_scene()) {
        rt_.reset();
        auto backend = std::make_unique<engine::memory_store_backend>();
        for (auto& [k, v] : stored) backend->rows.insert_or_assign(k, v);
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(std::move(backend)), nullptr);
        const auto file = dir_ / "garage.json";
        std::ofstream(file) << scene.dump(1);
        rt_->scenes().set_build_list({{"Garage", file.string()}});
        EXPECT_TRUE(rt_->start(0)) << "the test scene did not load";
        return *rt_;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(dt);
    }

    engine::store& store() { return rt_->prefs(); }
    engine::game_object* at(const std::string& path) const {
        engine::game_object* o = rt_->active_scene()->find(path);
        EXPECT_NE(o, nullptr) << "no object at " << path;
        return o;
    }
    bool shown(const std::string& path) const {
        engine::game_object* o = at(path);
        return o && o->active_in_hierarchy();
    }

    // The parts of category c shown on the model at root (a wheel set counts when its four road
    // wheels are shown); any extra wheel shown outside the shown set is reported as well.
    std::vector<int> shown_parts(const std::string& root, const category& c) const {
        std::vector<int> out;
        for (int i = 0; i < c.parts; ++i) {
            const std::string at_i = root + "/Parts/" + c.folder + "/" + std::to_string(i);
            if (c.part != game::TuningPart::Wheel) {
                if (shown(at_i)) out.push_back(i);
                continue;
            }
            int road = 0;
            for (const char* w : road_wheels) road += shown(at_i + "/" + w);
            int extra = 0;
            if (has_extras(i))
                for (const char* w : extra_wheels) extra += shown(at_i + "/" + w);
            EXPECT_TRUE(road == 0 || road == 4) << at_i << ": " << road << " of its road wheels shown";
            EXPECT_EQ(extra, road == 4 && has_extras(i) ? 4 : 0) << at_i << ": extra wheels do not follow the set";
            if (road == 4) out.push_back(i);
        }
        return out;
    }

    int played(const std::string& clip) const {
        int n = 0;
        for (const auto& p : rt_->audio().played) n += p == clip;
        return n;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
};

}  // namespace garagetest
