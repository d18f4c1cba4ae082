// The showroom sells vehicle n and the levels spawn template n: the menu model must be that
// vehicle, painted through the same shared materials (a colour picked in the showroom shows in
// the level) and carrying the same tuning parts, on the same wheel layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/garage/tuning_parts.h"

namespace {

using nlohmann::json;

json load(const std::string& file) {
    std::ifstream in(std::string(DRIVESIM_ASSETS_DIR) + "/" + file);
    EXPECT_TRUE(in.good()) << file;
    return json::parse(in);
}

const json& none() {
    static const json n;
    return n;
}

// The list at key, by reference (value() would hand back a copy); empty when missing.
const json& list(const json& o, const char* key) {
    static const json empty = json::array();
    if (!o.is_object() || !o.contains(key) || !o[key].is_array()) return empty;
    return o[key];
}

const json& child(const json& o, const std::string& name) {
    for (const json& c : list(o, "children"))
        if (c.value("name", "") == name) return c;
    return none();
}

const json& at(const json& o, const std::string& path) {
    const json* here = &o;
    std::size_t from = 0;
    while (here->is_object()) {
        std::size_t to = path.find('/', from);
        here = &child(*here, path.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return *here;
}

const json& component(const json& o, const std::string& type) {
    for (const json& c : list(o, "components"))
        if (c.value("type", "") == type) return c;
    return none();
}

void materials_below(const json& o, std::set<std::string>& out) {
    if (!o.is_object()) return;
    for (const json& c : list(o, "components"))
        if (c.value("type", "") == "MeshRenderer") out.insert(c.value("material", ""));
    for (const json& k : list(o, "children")) materials_below(k, out);
}

std::set<std::string> materials_below(const json& o) {
    std::set<std::string> out;
    materials_below(o, out);
    return out;
}

// Category folder -> part count, and per wheel set its slot names.
std::map<std::string, std::size_t> part_counts(const json& parts) {
    std::map<std::string, std::size_t> out;
    for (const json& folder : list(parts, "children")) out[folder.value("name", "")] = list(folder, "children").size();
    return out;
}

std::vector<std::set<std::string>> wheel_slots(const json& parts) {
    std::vector<std::set<std::string>> out;
    for (const json& set : list(child(parts, "Wheels"), "children")) {
        std::set<std::string> slots;
        for (const json& s : list(set, "children")) slots.insert(s.value("name", ""));
        out.push_back(slots);
    }
    return out;
}

// Wheel name -> its place on the vehicle.
std::map<std::string, json> wheel_layout(const json& wheels) {
    std::map<std::string, json> out;
    for (const json& w : list(wheels, "children")) out[w.value("name", "")] = w.value("position", json());
    return out;
}

class ShowroomAlignment : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        menu_ = new json(load("scenes/main_menu.json"));
        level_ = new json(load("scenes/level_01.json"));
    }
    static void TearDownTestSuite() {
        delete menu_;
        delete level_;
        menu_ = level_ = nullptr;
    }

    int n() const { return GetParam(); }
    std::string name() const { return "Vehicle" + std::to_string(n() + 1); }

    const json& menu_object(const std::string& path) const {
        for (const json& o : list(*menu_, "objects")) {
            const std::string top = path.substr(0, path.find('/'));
            if (o.value("name", "") != top) continue;
            return top == path ? o : at(o, path.substr(top.size() + 1));
        }
        return none();
    }
    const json& setting() const {
        return list(component(menu_object("Main Camera"), "MainMenu"), "vehicleSetting").at(static_cast<std::size_t>(n()));
    }
    const json& model() const { return menu_object("VehicleRoot/" + name()); }
    const json& shop_lists() const {
        return list(component(menu_object("Canvas/TuningShop"), "TuningController"), "TuningCar").at(static_cast<std::size_t>(n()));
    }
    // What the level spawns: the template as the level files carry it, parts included.
    const json& spawned() const {
        for (const json& t : list(*level_, "templates"))
            if (t.value("name", "") == name()) return t;
        return none();
    }

    static json* menu_;
    static json* level_;
};

json* ShowroomAlignment::menu_ = nullptr;
json* ShowroomAlignment::level_ = nullptr;

TEST_P(ShowroomAlignment, ModelAndTemplatePaintTheSameSharedMaterials) {
    const json file = load("templates/vehicles/vehicle" + std::to_string(n() + 1) + ".json");
    ASSERT_TRUE(model().is_object());
    ASSERT_EQ(setting().at("vehicle"), "VehicleRoot/" + name());
    const std::string body = name() + "Body";
    const std::string rim = setting().at("ringMat");
    const std::string smoke = setting().at("smokeMat");
    EXPECT_EQ(rim, name() + "Rim");
    EXPECT_EQ(smoke, name() + "Smoke");
    // Beside the paint a body may carry only its glass and the shared trim and lamps, never another
    // vehicle's paint: the showroom recolours the paint alone.
    // Glass is the vehicle's own, which the paint shop tints.
    const std::set<std::string> shared_trim{name() + "Glass", "Trim", "Chrome", "HeadLight", "TailLight"};
    for (const json* t : {&file, &spawned()}) {
        ASSERT_TRUE(t->is_object());
        const std::set<std::string> on_body = materials_below(child(*t, "Body"));
        EXPECT_TRUE(on_body.count(body));
        for (const std::string& m : on_body) {
            EXPECT_TRUE(m == body || shared_trim.count(m)) << m;
        }
        EXPECT_EQ(materials_below(child(model(), "Body")), on_body);
        EXPECT_EQ(materials_below(child(*t, "Wheels")), std::set<std::string>{rim});
        EXPECT_EQ(materials_below(child(*t, "Smoke")), std::set<std::string>{smoke});
    }
    EXPECT_EQ(materials_below(child(model(), "Wheels")), std::set<std::string>{rim});
    EXPECT_EQ(materials_below(child(model(), "Smoke")), std::set<std::string>{smoke});
}

TEST_P(ShowroomAlignment, ModelStandsOnTheTemplatesBodyAndWheels) {
    const json& t = spawned();
    ASSERT_TRUE(t.is_object());
    EXPECT_EQ(at(model(), "Body/Model").value("scale", json()), at(t, "Body/Model").value("scale", json()));
    EXPECT_EQ(at(model(), "Body/Model").value("position", json()), at(t, "Body/Model").value("position", json()));
    // The whole body, every piece beside that first box, is the one the level spawns.
    const json& ours = list(child(model(), "Body"), "children");
    const json& theirs = list(child(t, "Body"), "children");
    EXPECT_GT(theirs.size(), 1u);
    EXPECT_EQ(ours, theirs);
    // Its pieces are only looks: physics stays on the Body object itself.
    for (const json& piece : theirs) {
        for (const json& c : list(piece, "components")) EXPECT_EQ(c.value("type", ""), "MeshRenderer") << piece.value("name", "");
    }
    const auto layout = wheel_layout(child(t, "Wheels"));
    EXPECT_GE(layout.size(), 4u);
    EXPECT_EQ(wheel_layout(child(model(), "Wheels")), layout);
}

TEST_P(ShowroomAlignment, ModelAndTemplateCarryTheSamePartCategoriesAndCounts) {
    const json& t = spawned();
    ASSERT_TRUE(t.is_object());
    const json& ours = child(model(), "Parts");
    const json& theirs = child(t, "Parts");
    const auto counts = part_counts(theirs);
    EXPECT_EQ(counts.size(), 7u);
    EXPECT_EQ(part_counts(ours), counts);
    EXPECT_EQ(wheel_slots(ours), wheel_slots(theirs));
    // One rim part per wheel of the model.
    for (const auto& slots : wheel_slots(theirs)) EXPECT_EQ(slots.size(), wheel_layout(child(t, "Wheels")).size());
    // The shop's lists and the level loader's lists walk those parts one for one.
    const json& loader = component(t, "TuningLoader").at("TuningCar");
    for (const auto& category : game::tuning::categories) {
        const std::string list(category.list);
        SCOPED_TRACE(list);
        EXPECT_EQ(shop_lists().at(list).size(), loader.at(list).size());
    }
    EXPECT_EQ(shop_lists().at("Wheels").size(), counts.at("Wheels"));
}

// Height of the highest drawn, upright body piece over (x, z): what a part there stands on.
double body_top_at(const json& body, double x, double z) {
    double top = -1e9;
    for (const json& piece : list(body, "children")) {
        const json& mesh = component(piece, "MeshRenderer");
        if (!mesh.is_object() || !mesh.value("enabled", true)) continue;
        if (piece.contains("rotation") && piece["rotation"] != json::array({0, 0, 0})) continue;
        const json p = piece.value("position", json::array({0, 0, 0}));
        const json s = piece.value("scale", json::array({1, 1, 1}));
        const double px = p[0], py = p[1], pz = p[2], sx = s[0], sy = s[1], sz = s[2];
        if (std::abs(x - px) <= sx / 2 && std::abs(z - pz) <= sz / 2) top = std::max(top, py + sy / 2);
    }
    return top;
}

void leaves(const json& o, std::vector<const json*>& out) {
    if (list(o, "components").size()) out.push_back(&o);
    for (const json& k : list(o, "children")) leaves(k, out);
}

TEST_P(ShowroomAlignment, BonnetRoofAndBootPartsStandOnTheBody) {
    const json& t = spawned();
    ASSERT_TRUE(t.is_object());
    // The showroom fits the very parts the level shows.
    EXPECT_EQ(child(model(), "Parts"), child(t, "Parts"));
    const json& body = child(t, "Body");
    for (const char* folder : {"Hood", "Roof", "Spoiler"}) {
        for (const json& part : list(at(t, std::string("Parts/") + folder), "children")) {
            SCOPED_TRACE(std::string(folder) + "/" + part.value("name", ""));
            std::vector<const json*> pieces;
            leaves(part, pieces);
            ASSERT_FALSE(pieces.empty());
            // Its lowest piece neither floats over the body nor sinks into it.
            const json* low = pieces.front();
            auto bottom = [](const json& p) { return double(p["position"][1]) - double(p["scale"][1]) / 2; };
            for (const json* p : pieces)
                if (bottom(*p) < bottom(*low)) low = p;
            const double x = (*low)["position"][0], z = (*low)["position"][2];
            EXPECT_NEAR(bottom(*low), body_top_at(body, x, z), 0.05);
        }
    }
}

TEST_P(ShowroomAlignment, BumpersLeaveTheLampsShowing) {
    const json& t = spawned();
    ASSERT_TRUE(t.is_object());
    auto lowest_lamp = [&](const char* material) {
        double low = 1e9;
        for (const json& piece : list(child(t, "Body"), "children"))
            if (component(piece, "MeshRenderer").value("material", "") == material)
                low = std::min(low, double(piece["position"][1]) - double(piece["scale"][1]) / 2);
        return low;
    };
    // The bull bar is a frame over the lamps; a bumper is not.
    for (const auto& [part, lamp] : {std::pair{"Parts/FrontBumper/0", "HeadLight"}, {"Parts/FrontBumper/1", "HeadLight"},
                                     {"Parts/RearBumper/0", "TailLight"}, {"Parts/RearBumper/1", "TailLight"}}) {
        SCOPED_TRACE(part);
        const json& b = at(t, part);
        ASSERT_TRUE(b.is_object());
        EXPECT_LT(double(b["position"][1]) + double(b["scale"][1]) / 2, lowest_lamp(lamp));
    }
}

INSTANTIATE_TEST_SUITE_P(EachShowroomVehicle, ShowroomAlignment, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return "Vehicle" + std::to_string(i.param + 1); });

}  // namespace
