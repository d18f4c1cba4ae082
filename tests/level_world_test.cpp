// The town the level tool builds round each mission level's road leaves the road drivable: no
// solid piece of it stands on the avenue between the start and the far end, the rules' zones stay
// clear of it, and walls close the town on all four sides.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct box {
    std::string path;
    std::array<float, 3> lo, hi;
    bool overlaps(const box& o) const {
        for (int i = 0; i < 3; ++i)
            if (hi[i] <= o.lo[i] || o.hi[i] <= lo[i]) return false;
        return true;
    }
};

std::array<float, 3> vec(const json& o, const char* key, float fallback) {
    std::array<float, 3> v{fallback, fallback, fallback};
    if (o.contains(key))
        for (int i = 0; i < 3; ++i) v[i] = o[key][i].get<float>();
    return v;
}

bool has(const json& o, const char* type, bool trigger) {
    for (const json& c : o.value("components", json::array()))
        if (c.value("type", "") == type && c.value("is_trigger", false) == trigger) return true;
    return false;
}

// The solid boxes under an object. The town's pieces are unturned (or turned about y only where
// they carry no collider, or are road), and its groups only move their children, so a piece's box
// is its position and scale. Road pieces (tagged "Road") are the ground driven on, not solids: each
// one's height is kept in `road_tops` instead (the top of its collider over the ground).
void solids(const json& o, std::array<float, 3> origin, const std::string& path, std::vector<box>& out,
            std::vector<std::pair<std::string, float>>* road_tops = nullptr) {
    auto p = vec(o, "position", 0), s = vec(o, "scale", 1);
    std::array<float, 3> at{origin[0] + p[0], origin[1] + p[1], origin[2] + p[2]};
    std::string here = path + "/" + o.value("name", "");
    if (has(o, "BoxCollider", false) && o.value("tag", "") == "Road") {
        for (const json& c : o["components"])
            if (c.value("type", "") == "BoxCollider" && road_tops) {
                const json size = c.value("size", json::array({1, 1, 1})), centre = c.value("center", json::array({0, 0, 0}));
                road_tops->push_back({here, at[1] + s[1] * (centre[1].get<float>() + size[1].get<float>() / 2)});
            }
    } else if (has(o, "BoxCollider", false)) {
        // A collider's own size (the kerb's parked cars carry one; the rest are unit boxes scaled).
        for (const json& c : o.value("components", json::array()))
            if (c.value("type", "") == "BoxCollider" && c.contains("size"))
                for (int i = 0; i < 3; ++i) s[static_cast<std::size_t>(i)] *= c["size"][static_cast<std::size_t>(i)].get<float>();
        out.push_back({here, {at[0] - s[0] / 2, at[1] - s[1] / 2, at[2] - s[2] / 2}, {at[0] + s[0] / 2, at[1] + s[1] / 2, at[2] + s[2] / 2}});
    }
    for (const json& c : o.value("children", json::array())) solids(c, at, here, out, road_tops);
}

const json* find(const json& scene, const std::string& name) {
    for (const json& o : scene["objects"])
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// Level N's committed scene file, and its parsed contents (not an object when unreadable).
std::string level_file(int n) {
    char file[32];
    std::snprintf(file, sizeof file, "level_%02d.json", n);
    return file;
}

json read_scene(const std::string& file) {
    std::ifstream in(std::filesystem::path(DRIVESIM_ASSETS_DIR) / "scenes" / file);
    return json::parse(in, nullptr, false);
}

class LevelWorld : public ::testing::TestWithParam<int> {};

TEST_P(LevelWorld, TheAvenueAndTheRulesZonesAreClearAndWallsCloseTheTown) {
    const std::string file = level_file(GetParam());
    const json scene = read_scene(file);
    ASSERT_TRUE(scene.is_object()) << file;
    const json* world = find(scene, "World");
    ASSERT_NE(world, nullptr) << file;
    std::vector<box> town;
    std::vector<std::pair<std::string, float>> road_tops;
    solids(*world, {0, 0, 0}, "", town, &road_tops);
    ASSERT_GT(town.size(), 20u) << file;
    // The side streets are road too: flush with the drawn surface, a few centimetres over the grass.
    EXPECT_FALSE(road_tops.empty()) << file;
    for (auto& [path, top] : road_tops) {
        EXPECT_GE(top, 0.0f) << path;
        EXPECT_LE(top, 0.05f) << path;
    }

    const json* finish = find(scene, "FinishZone");
    ASSERT_NE(finish, nullptr);
    const float far = vec(*finish, "position", 0)[2] + 20;
    // The avenue from behind the start to past the finish, as high as a truck.
    std::vector<box> keep_clear = {{"avenue", {-7, 0.02f, -10}, {7, 4.5f, far}}};
    // Every rule's zone the player drives into.
    for (const json& o : scene["objects"])
        if (has(o, "BoxCollider", true)) {
            auto p = vec(o, "position", 0);
            auto size = o["components"][0].value("size", json::array({1, 1, 1}));
            box zone{o.value("name", "")};
            for (int i = 0; i < 3; ++i) {
                zone.lo[i] = p[i] - size[i].get<float>() / 2;
                zone.hi[i] = p[i] + size[i].get<float>() / 2;
            }
            zone.lo[1] = std::max(zone.lo[1], 0.02f);
            keep_clear.push_back(zone);
        }
    // Cars parked along the left-hand kerb stand in the avenue's edge, clear of both lanes (the
    // oncoming one's cars 1.8 m wide about x -3.5) and of every zone.
    const box lanes{"the lanes", {-4.6f, 0.02f, -10}, {7, 4.5f, far}};
    int parked = 0;
    for (const box& b : town) {
        const bool kerb_car = b.path.find("/KerbCars/") != std::string::npos;
        parked += kerb_car;
        for (const box& k : keep_clear) {
            if (kerb_car && &k == &keep_clear.front()) {
                EXPECT_FALSE(b.overlaps(lanes)) << file << ": " << b.path << " stands in " << lanes.path;
                EXPECT_LE(b.hi[0], 0.0f) << file << ": " << b.path << " is parked on the left";
                continue;
            }
            EXPECT_FALSE(b.overlaps(k)) << file << ": " << b.path << " stands in " << k.path;
        }
    }
    EXPECT_GE(parked, 5) << file << ": cars parked along the kerb";

    // Four walls, each a barrier a vehicle cannot drive over, round everything the town holds.
    int walls = 0;
    float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f;
    for (const box& b : town) {
        if (b.path.find("/Edges/Wall") != std::string::npos) {
            ++walls;
            EXPECT_GE(b.hi[1], 2.0f) << b.path;
            min_x = std::min(min_x, b.lo[0]), max_x = std::max(max_x, b.hi[0]);
            min_z = std::min(min_z, b.lo[2]), max_z = std::max(max_z, b.hi[2]);
        }
    }
    EXPECT_EQ(walls, 4) << file;
    for (const box& b : town) {
        EXPECT_GE(b.lo[0], min_x - 0.01f) << b.path;
        EXPECT_LE(b.hi[0], max_x + 0.01f) << b.path;
        EXPECT_GE(b.lo[2], min_z - 0.01f) << b.path;
        EXPECT_LE(b.hi[2], max_z + 0.01f) << b.path;
    }
}

// A road collider's footprint on the ground: its centre, its half sizes along its own x and z, and
// its turn about y.
struct footprint {
    std::string path;
    float x, z, half_x, half_z, yaw;
    bool covers(float px, float pz) const {
        const float dx = px - x, dz = pz - z, c = std::cos(yaw), s = std::sin(yaw);
        return std::abs(dx * c - dz * s) <= half_x && std::abs(dx * s + dz * c) <= half_z;
    }
};

void road_footprints(const json& o, std::array<float, 3> origin, const std::string& path, std::vector<footprint>& out) {
    auto p = vec(o, "position", 0), s = vec(o, "scale", 1), r = vec(o, "rotation", 0);
    std::array<float, 3> at{origin[0] + p[0], origin[1] + p[1], origin[2] + p[2]};
    std::string here = path + "/" + o.value("name", "");
    if (o.value("tag", "") == "Road")
        for (const json& c : o.value("components", json::array()))
            if (c.value("type", "") == "BoxCollider" && !c.value("is_trigger", false)) {
                const json size = c.value("size", json::array({1, 1, 1}));
                out.push_back({here, at[0], at[2], s[0] * size[0].get<float>() / 2, s[2] * size[2].get<float>() / 2,
                               r[1] * 3.14159265f / 180});
            }
    for (const json& c : o.value("children", json::array())) road_footprints(c, at, here, out);
}

// Where a level ends in a roundabout, its whole ring is road to the wheels (tyre smoke, road
// detection), from the island's kerb to the ring's outer edge, all the way round.
TEST_P(LevelWorld, TheRoundaboutsRingIsRoadAllRound) {
    const std::string file = level_file(GetParam());
    const json scene = read_scene(file);
    ASSERT_TRUE(scene.is_object()) << file;
    const json* world = find(scene, "World");
    ASSERT_NE(world, nullptr) << file;
    const json* roundabout = nullptr;
    for (const json& g : (*world)["children"])
        if (g.value("name", "") == "Roundabout") roundabout = &g;
    if (!roundabout) GTEST_SKIP() << file << " ends in a T, not a roundabout";
    const json* ring = nullptr;
    for (const json& c : (*roundabout)["children"])
        if (c.value("name", "") == "Ring") ring = &c;
    ASSERT_NE(ring, nullptr) << file;
    const auto origin = vec(*world, "position", 0), group_at = vec(*roundabout, "position", 0);
    const auto centre = vec(*ring, "position", 0), scale = vec(*ring, "scale", 1);
    const float cx = origin[0] + group_at[0] + centre[0], cz = origin[2] + group_at[2] + centre[2];
    const float outer = scale[0] / 2;
    std::vector<footprint> roads;
    road_footprints(*world, {0, 0, 0}, "", roads);
    for (int step = 0; step < 72; ++step) {
        const float a = static_cast<float>(step) * 5 * 3.14159265f / 180;
        for (float r = 8.5f; r <= outer - 0.3f; r += 1.0f) {
            const float px = cx + r * std::cos(a), pz = cz + r * std::sin(a);
            bool covered = false;
            for (const footprint& f : roads) covered = covered || f.covers(px, pz);
            EXPECT_TRUE(covered) << file << ": no road under the ring at " << step * 5 << " degrees, " << r << " m out";
        }
    }
}

// At night the player's vehicle lights the road ahead and the lamps light the street; every
// level's camera draws a sky.
TEST_P(LevelWorld, NightLevelsCarryHeadlampsAndLampLightsAndEveryCameraASky) {
    const std::string file = level_file(GetParam());
    const json scene = read_scene(file);
    ASSERT_TRUE(scene.is_object()) << file;
    const bool night = GetParam() > 10;
    int vehicles = 0;
    for (const json& t : scene["templates"]) {
        bool player = false;
        for (const json& c : t.value("components", json::array())) player = player || c.value("type", "") == "PlayerVehicle";
        if (!player) continue;
        ++vehicles;
        bool spot = false;
        for (const json& k : t.value("children", json::array()))
            if (k.value("name", "") == "HeadLamps")
                for (const json& c : k.value("components", json::array()))
                    spot = spot || (c.value("type", "") == "Light" && c.value("light_type", 0) == 2);
        EXPECT_EQ(spot, night) << file << ": " << t.value("name", "");
    }
    EXPECT_EQ(vehicles, 4) << file;
    const json* world = find(scene, "World");
    ASSERT_NE(world, nullptr);
    int lamp_lights = 0;
    for (const json& g : (*world)["children"])
        if (g.value("name", "") == "LampLights") lamp_lights = static_cast<int>(g["children"].size());
    if (night) EXPECT_GE(lamp_lights, 8) << file;
    else EXPECT_EQ(lamp_lights, 0) << file;
    const json* rig = find(scene, "TruckCam");
    ASSERT_NE(rig, nullptr);
    const json& camera = (*rig)["children"][0]["children"][0]["components"][0];
    EXPECT_EQ(camera.value("type", ""), "Camera");
    EXPECT_TRUE(camera.value("sky", false)) << file;
}

INSTANTIATE_TEST_SUITE_P(EveryMissionLevel, LevelWorld, ::testing::Range(1, 21));

}  // namespace
