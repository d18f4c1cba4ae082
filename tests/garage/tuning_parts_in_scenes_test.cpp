// The shop in the menu and the loaders on the level vehicles read the same stored index, so part i
// of a list must be the same part on the showroom model and on the level template of a vehicle.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/garage/tuning_parts.h"

namespace {

using nlohmann::json;

json load(const std::string& file) {
    std::ifstream in(std::string(DRIVESIM_ASSETS_DIR) + "/scenes/" + file);
    return json::parse(in);
}

// The object at a path below the given children; null when nothing is there.
const json* at(const json& children, const std::string& path) {
    const json* list = &children;
    const json* found = nullptr;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t to = path.find('/', from);
        std::string name = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
        found = nullptr;
        for (const json& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found) return nullptr;
        if (to == std::string::npos) break;
        static const json none = json::array();
        list = found->contains("children") ? &(*found)["children"] : &none;
        from = to + 1;
    }
    return found;
}

// What makes a part look as it does: its own and its pieces' materials and sizes.
void look(const json& o, std::vector<std::string>& out) {
    for (const json& c : o.value("components", json::array()))
        if (c.value("type", "") == "MeshRenderer") out.push_back(c.value("material", "") + " " + o.value("scale", json()).dump());
    for (const json& k : o.value("children", json::array())) look(k, out);
}

const json& component(const json& o, const std::string& type) {
    for (const json& c : o["components"])
        if (c["type"] == type) return c;
    static const json none;
    ADD_FAILURE() << o["name"] << " has no " << type;
    return none;
}


TEST(TuningPartsInScenes, EveryLevelVehicleHasTheShopsPartsInTheShopsOrder) {
    json menu = load("main_menu.json");
    const json* shop_object = at(menu["objects"], "Canvas/TuningShop");
    ASSERT_NE(shop_object, nullptr);
    const json& shop = component(*shop_object, "TuningController");
    ASSERT_EQ(shop["TuningCar"].size(), 4u);
    for (int level = 1; level <= 20; ++level) {
        char file[32];
        std::snprintf(file, sizeof file, "level_%02d.json", level);
        json scene = load(file);
        for (int n = 0; n < 4; ++n) {
            SCOPED_TRACE(std::string(file) + " vehicle " + std::to_string(n));
            const json& t = scene["templates"][static_cast<std::size_t>(n)];
            const json& loader = component(t, "TuningLoader");
            EXPECT_EQ(loader["CarNumber"], n);
            const json& theirs = loader["TuningCar"];
            const json& ours = shop["TuningCar"][static_cast<std::size_t>(n)];
            auto same_part = [&](const std::string& shop_path, const std::string& level_path, bool first) {
                const json* a = at(menu["objects"], shop_path);
                const json* b = at(t["children"], level_path);
                ASSERT_NE(a, nullptr) << shop_path;
                ASSERT_NE(b, nullptr) << level_path;
                std::vector<std::string> la, lb;
                look(*a, la);
                look(*b, lb);
                EXPECT_FALSE(la.empty()) << shop_path;
                // The same part on two models: the same materials, piece for piece.
                ASSERT_EQ(la.size(), lb.size()) << shop_path << " / " << level_path;
                for (std::size_t i = 0; i < la.size(); ++i)
                    EXPECT_EQ(la[i].substr(0, la[i].find(' ')), lb[i].substr(0, lb[i].find(' ')));
                // Only part 0 is on before anything is fitted.
                EXPECT_EQ(a->value("active", true), first) << shop_path;
                EXPECT_EQ(b->value("active", true), first) << level_path;
            };
            for (const auto& category : game::tuning::categories) {
                if (category.object.empty()) continue;  // wheel sets: below, slot by slot
                const std::string list(category.list), field(category.object);
                ASSERT_EQ(ours[list].size(), theirs[list].size()) << list;
                ASSERT_GE(ours[list].size(), 2u) << list;
                for (std::size_t i = 0; i < ours[list].size(); ++i)
                    same_part(ours[list][i][field], theirs[list][i][field], i == 0);
            }
            ASSERT_EQ(ours["Wheels"].size(), theirs["Wheels"].size());
            for (std::size_t i = 0; i < ours["Wheels"].size(); ++i)
                for (const char* slot : {"WheelFR", "WheelRR", "WheelFL", "WheelRL"}) {
                    const std::string a = ours["Wheels"][i][slot], b = theirs["Wheels"][i][slot];
                    // The set is switched as a whole: its own object carries the active flag.
                    const json* sa = at(menu["objects"], a.substr(0, a.rfind('/')));
                    const json* sb = at(t["children"], b.substr(0, b.rfind('/')));
                    ASSERT_TRUE(sa && sb) << a << " / " << b;
                    EXPECT_EQ(sa->value("active", true), i == 0);
                    EXPECT_EQ(sb->value("active", true), i == 0);
                    std::vector<std::string> la, lb;
                    look(*at(menu["objects"], a), la);
                    look(*at(t["children"], b), lb);
                    ASSERT_EQ(la.size(), 1u);
                    ASSERT_EQ(lb.size(), 1u);
                    EXPECT_EQ(la[0].substr(0, la[0].find(' ')), lb[0].substr(0, lb[0].find(' ')));
                }
        }
    }
}

}  // namespace
