// The level's vehicle spawner on an in-memory store: where the vehicle is created from what the
// store holds, what is saved on quit and pause, and the pose shared by the level scenes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "engine/type_registry.h"
#include "game/route/ai_control.h"
#include "game/state/keys.h"
#include "platform/race/race_vehicle.h"
#include "tests/missions/world_fixture.h"

namespace routetest {
namespace {

namespace keys = game::keys;
using game::AIControl;
using json = nlohmann::json;
using rows = std::map<std::string, engine::stored_value>;
using worldtest::near;
using worldtest::same_rotation;

// The variant alternative is named by the key's own value_type rather than picked from value, so
// each row holds the type its key declares and same_rows can compare alternatives by index.
template <class K, class V>
std::pair<const std::string, engine::stored_value> row(const K& key, V value) {
    return {std::string(key.text), engine::stored_value(std::in_place_type<typename K::value_type>, value)};
}

// Slots 0 to 2 hold the position x, y, z and slots 3 to 6 the rotation x, y, z, w. Tests use the
// result both to fill a store and as the expected outcome of a save, so the order must match what
// SaveData writes.
rows pose(float x, float y, float z, float qx, float qy, float qz, float qw) {
    const float v[] = {x, y, z, qx, qy, qz, qw};
    rows r;
    for (int i = 0; i < 7; ++i) r.insert(row(keys::sd(i), v[i]));
    return r;
}
// Takes a by value and lets b win where both hold a key, so a caller's rows stay unchanged.
rows with(rows a, const rows& b) {
    for (auto& [k, v] : b) a.insert_or_assign(k, v);
    return a;
}

// The same keys, and floats within rounding of each other.
::testing::AssertionResult same_rows(const rows& a, const rows& b) {
    auto print = [](const rows& r) {
        std::string out;
        for (auto& [k, v] : r)
            out += k + "=" + (std::holds_alternative<float>(v) ? std::to_string(std::get<float>(v)) : std::string("?")) + " ";
        return out;
    };
    // With equal sizes both sorted maps end together, so testing ia alone bounds the loop; the
    // first difference clears same and stops it.
    bool same = a.size() == b.size();
    for (auto ia = a.begin(), ib = b.begin(); same && ia != a.end(); ++ia, ++ib) {
        same = ia->first == ib->first && ia->second.index() == ib->second.index();
        // The tolerance is absolute. A NaN on either side fails the comparison, so it is reported
        // as a difference even against another NaN.
        if (same && std::holds_alternative<float>(ia->second))
            same = std::fabs(std::get<float>(ia->second) - std::get<float>(ib->second)) <= 1e-5f;
        else if (same)
            same = ia->second == ib->second;
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << print(a) << "is not " << print(b);
}

// Position and rotation repeat the StartPoint written in level(); change them together.
const engine::vec3 start_position{5, 0, 7};
const engine::quat start_rotation = engine::from_euler({0, 90, 0});
// Sine and cosine of 45 degrees, about 0.7071, so the quaternion {0, half, 0, half} is a yaw of 90
// degrees, the same turn as start_rotation.
const float half = std::sqrt(0.5f);

// A level with a start point and two vehicle templates; the second carries a race vehicle.
json level(json values = json::array({0, 0, 0, 0, 0, 0, 0})) {
    auto vehicle = [](const std::string& name, bool race) {
        json c = json::array();
        if (race) c.push_back({{"type", "RaceVehicle"}});
        return json{{"name", name}, {"tag", "Vehicle"}, {"components", c}};
    };
    // The order of CarsPrefabs gives the index that CurrentVehicle selects: 0 is Vehicle1, 1 is
    // Vehicle2. WithoutAVehicleNothingIsSaved reaches into this document by position, so Manager
    // must stay the third object and AIControl its first component.
    return {{"objects",
             {{{"name", "StartPoint"}, {"position", {5, 0, 7}}, {"rotation", {0, 90, 0}}},
              {{"name", "Node0"}},
              {{"name", "Manager"},
               {"components",
                {{{"type", "AIControl"},
                  {"startPoint", "StartPoint"},
                  {"firstAINode", "Node0"},
                  {"controlMode", 2},
                  {"CarsPrefabs", {"Vehicle1", "Vehicle2"}},
                  {"values", values}}}}}}},
            {"templates", {vehicle("Vehicle1", false), vehicle("Vehicle2", true)}}};
}

// Runs the game on scene files in a directory of its own and an in-memory store. A test calls
// start(), steps frames by hand, then checks the spawner, the live store or the backend; start()
// may be called again for a fresh run.
class spawner_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        app::register_all_types();
        engine::debug_log::clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid());
        // Names of parameterised tests contain slashes, which would otherwise turn the leaf into
        // nested directories. The process id in it keeps test processes running side by side
        // apart.
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        dir_ = std::filesystem::path(::testing::TempDir()) / ("drivesim_route_" + leaf);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The runtime goes before the directory its scene files are in. The error_code overload
        // keeps a failed removal from throwing out of the teardown.
        rt_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A run of the game on a store holding stored, whose build list is the menu and level
    // scenes 1 to 4 (all the same level unless given), started at scene index.
    engine::runtime& start(int index, const rows& stored = {}, const json& scene = level()) {
        // Assigning the new runtime further down would destroy the old one only after its
        // successor was built; resetting first keeps two runs from overlapping.
        rt_.reset();
        auto backend = std::make_unique<engine::memory_store_backend>();
        for (auto& [k, v] : stored) backend->rows.insert_or_assign(k, v);
        // Taken before the move below hands ownership to the store. The pointer is good only while
        // rt_ lives, so committed() has to be read before the runtime is reset.
        backend_ = backend.get();
        // Each start gets its own file name, level1.json, then level2.json, so a second start in
        // one test never rewrites the first one's scene. The temporary stream closes at the end of
        // its statement, so the text is on disk before the runtime reads it.
        auto file = dir_ / ("level" + std::to_string(++files_) + ".json");
        std::ofstream(file) << scene.dump(1);
        auto menu = dir_ / "menu.json";
        std::ofstream(menu) << R"({"objects": []})";
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(std::move(backend)), nullptr);
        std::vector<engine::build_entry> list{{"Menu", menu.string()}};
        for (int i = 1; i <= 4; ++i) list.push_back({"Level" + std::to_string(i), file.string()});
        rt_->scenes().set_build_list(list);
        EXPECT_TRUE(rt_->start(index)) << "the level did not start";
        return *rt_;
    }
    // What the store's backend holds: what survives the application being killed.
    rows committed() const { return rows(backend_->rows.begin(), backend_->rows.end()); }
    // Reads the running store, where committed() reads the backend, so a save shows here without a
    // quit or another frame. The rfind from position 0 is a prefix test.
    rows sd_rows() const {
        rows out;
        for (auto& [k, v] : rt_->prefs().values())
            if (k.rfind("sd", 0) == 0) out.insert({k, v});
        return out;
    }

    // Looked up afresh on each call because a scene change replaces the component. The active
    // scene must hold Manager, so this cannot be used in the menu.
    AIControl& spawner() const { return *rt_->active_scene()->find("Manager")->get_component<AIControl>(); }
    engine::game_object* car() const { return spawner().InstantiatedCar; }

    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
    engine::memory_store_backend* backend_ = nullptr;
    int files_ = 0;
};

struct spawn_case {
    const char* name;
    int scene;
    rows stored;
    engine::vec3 position;
    engine::quat rotation;
    bool restored;
};

class SpawnPlace : public spawner_fixture, public ::testing::WithParamInterface<spawn_case> {};

// The log is cleared in SetUp, so the marker line can only come from this start; it must appear
// exactly when the stored pose was used.
TEST_P(SpawnPlace, FromTheStoredPose) {
    const auto& c = GetParam();
    start(c.scene, c.stored);
    EXPECT_EQ(car(), nullptr) << "the vehicle is created on the first frame";
    rt_->frame(1.0f / 60);
    ASSERT_NE(car(), nullptr);
    EXPECT_EQ(car()->name, "Vehicle1(Clone)");
    EXPECT_TRUE(near(car()->position(), c.position));
    EXPECT_TRUE(same_rotation(car()->rotation(), c.rotation));
    EXPECT_EQ(engine::debug_log::contains("KAYITLIIII"), c.restored);
    // Making an all-zero quaternion unit length by plain division would give 0/0, which is NaN;
    // this catches that for the zero_rotation case.
    EXPECT_TRUE(std::isfinite(car()->rotation().w));
}

// A stored height of exactly 0 counts as no pose. Any other height, negative ones included, is
// used and raised by 2: 3.5 gives 5.5 and -1 gives 1. The long rotation {0, 2, 0, 2} has length
// 2.828, and 2 / 2.828 is 0.7071, which is half.
INSTANTIATE_TEST_SUITE_P(
    Table, SpawnPlace,
    ::testing::Values(
        spawn_case{"no_pose", 1, {}, start_position, start_rotation, false},
        spawn_case{"height_exactly_zero", 1, pose(1, 0.0f, 2, 0, half, 0, half), start_position, start_rotation, false},
        spawn_case{"height_3_5", 1, pose(1, 3.5f, 2, 0, half, 0, half), {1, 5.5f, 2}, {0, half, 0, half}, true},
        spawn_case{"negative_height", 2, pose(-4, -1.0f, 9, 0, 0, 0, 1), {-4, 1.0f, 9}, {}, true},
        spawn_case{"scene_3_ignores_the_pose", 3, pose(1, 3.5f, 2, 0, half, 0, half), start_position, start_rotation, false},
        spawn_case{"zero_rotation_becomes_upright", 1, pose(1, 3.5f, 2, 0, 0, 0, 0), {1, 5.5f, 2}, {}, true},
        spawn_case{"long_rotation_is_made_unit", 1, pose(1, 3.5f, 2, 0, 2, 0, 2), {1, 5.5f, 2}, {0, half, 0, half}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame is run here, so the values must be loaded and manage set by the start itself. In scene
// 3 the nines differ from each stored number, so a load would show.
TEST_F(spawner_fixture, CreatedGetsManageAndLoadsOutsideScene3Only) {
    start(1, pose(1, 3.5f, 2, 0, 0, 0, 1));
    EXPECT_EQ(AIControl::manage, &spawner());
    EXPECT_EQ(spawner().values, (std::vector<float>{1, 3.5f, 2, 0, 0, 0, 1}));
    EXPECT_EQ(spawner().controlMode, AIControl::ControlMode::Mobile);
    EXPECT_EQ(spawner().firstAINode, rt_->active_scene()->find("Node0"));

    start(3, pose(1, 3.5f, 2, 0, 0, 0, 1), level(json::array({9, 9, 9, 9, 9, 9, 9})));
    EXPECT_EQ(AIControl::manage, &spawner());
    EXPECT_EQ(spawner().values, std::vector<float>(7, 9.0f)) << "scene 3 keeps the scene's values";
}

struct vehicle_case {
    const char* name;
    int stored;
    const char* created;
    bool error;
};

class SpawnVehicle : public spawner_fixture, public ::testing::WithParamInterface<vehicle_case> {};

TEST_P(SpawnVehicle, FromCurrentVehicle) {
    const auto& c = GetParam();
    start(1, {row(keys::CurrentVehicle, c.stored)});
    rt_->frame(1.0f / 60);
    ASSERT_NE(car(), nullptr);
    EXPECT_EQ(car()->name, c.created);
    bool logged_error = false;
    for (auto& l : engine::debug_log::lines()) logged_error |= l.level == engine::log_level::error && l.text.find("CurrentVehicle") != std::string::npos;
    EXPECT_EQ(logged_error, c.error);
}

// With two prefabs, 2 is the first index out of range. Out-of-range values on either side fall
// back to the first vehicle and log an error that names the key.
INSTANTIATE_TEST_SUITE_P(Table, SpawnVehicle,
                         ::testing::Values(vehicle_case{"first", 0, "Vehicle1(Clone)", false},
                                           vehicle_case{"second", 1, "Vehicle2(Clone)", false},
                                           vehicle_case{"past_the_end", 2, "Vehicle1(Clone)", true},
                                           vehicle_case{"far_past_the_end", 99, "Vehicle1(Clone)", true},
                                           vehicle_case{"negative", -1, "Vehicle1(Clone)", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored 1 matters: only Vehicle2 carries a RaceVehicle, so with the first vehicle there would
// be nothing to point at.
TEST_F(spawner_fixture, RaceVehicleOfTheCreatedCarBecomesCurrentVehicle) {
    start(1, {row(keys::CurrentVehicle, 1)});
    rt_->frame(1.0f / 60);
    ASSERT_NE(AIControl::CurrentVehicle, nullptr);
    EXPECT_EQ(&AIControl::CurrentVehicle->object(), car());
    // The menu scene has no AIControl that could set the static pointers again, so a stale one
    // would show.
    rt_->scenes().load(0);
    rt_->frame(1.0f / 60);
    EXPECT_EQ(AIControl::CurrentVehicle, nullptr) << "left pointing into the old scene";
    EXPECT_EQ(AIControl::manage, nullptr);

    start(1, {row(keys::CurrentVehicle, 1)});
    rt_->frame(1.0f / 60);
    rt_.reset();
    EXPECT_EQ(AIControl::manage, nullptr) << "left pointing into a run that is gone";
    EXPECT_EQ(AIControl::CurrentVehicle, nullptr);
}

TEST_F(spawner_fixture, SaveDataWritesTheVehiclesPoseAsSd0ToSd6) {
    start(1);
    rt_->frame(1.0f / 60);
    car()->set_position({3, 1.25f, -8});
    car()->set_rotation({0, half, 0, half});
    spawner().SaveData();
    EXPECT_TRUE(same_rows(sd_rows(), pose(3, 1.25f, -8, 0, half, 0, half)));
}

struct quit_case {
    const char* name;
    int scene;
    bool saves;
};

class QuitSave : public spawner_fixture, public ::testing::WithParamInterface<quit_case> {};

// The store starts empty, so scene 3 must leave the backend with no rows at all. The rotation is
// not touched by the test, so the saved one is the start point's 90 degree yaw.
TEST_P(QuitSave, QuittingSavesThePoseOutsideScene3) {
    const auto& c = GetParam();
    start(c.scene);
    rt_->frame(1.0f / 60);
    car()->set_position({3, 1.25f, -8});
    rt_->quit();
    EXPECT_TRUE(same_rows(committed(), c.saves ? pose(3, 1.25f, -8, 0, half, 0, half) : rows{}));
}

INSTANTIATE_TEST_SUITE_P(Scenes, QuitSave,
                         ::testing::Values(quit_case{"scene_1", 1, true}, quit_case{"scene_2", 2, true},
                                           quit_case{"scene_3", 3, false}, quit_case{"scene_4", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scene 3 differs from quitting here: a pause saves there too. The pose is read back from the
// backend with no quit, then handed to a new run in scene 1, where the height 2.5 comes back as
// 4.5.
TEST_F(spawner_fixture, PauseThenKillRestoresThePausedPose) {
    for (int scene : {1, 3}) {
        SCOPED_TRACE(scene);
        start(scene);
        rt_->frame(1.0f / 60);
        car()->set_position({-6, 2.5f, 11});
        // The HUD's pause operation, as its button reaches it.
        ASSERT_TRUE(engine::call_op(*AIControl::manage, "SaveData"));
        rt_->frame(1.0f / 60);
        rows kept = committed();
        EXPECT_TRUE(same_rows(kept, pose(-6, 2.5f, 11, 0, half, 0, half))) << "pausing saves in every scene";

        start(1, kept);  // killed, so no quit; the next start of a level
        rt_->frame(1.0f / 60);
        EXPECT_TRUE(near(car()->position(), {-6, 4.5f, 11}));
    }
}

TEST_F(spawner_fixture, PoseIsSharedByTheLevelScenes) {
    start(1);
    rt_->frame(1.0f / 60);
    car()->set_position({2, 3, 4});
    spawner().SaveData();
    rt_->scenes().load(2);
    rt_->frame(1.0f / 60);
    ASSERT_EQ(rt_->active_scene()->build_index(), 2);
    EXPECT_EQ(AIControl::manage, &spawner());
    // The frame that brings in the new scene does not create the vehicle yet; the next one does,
    // at the saved height 3 plus 2.
    EXPECT_EQ(car(), nullptr);
    rt_->frame(1.0f / 60);
    ASSERT_NE(car(), nullptr);
    EXPECT_TRUE(near(car()->position(), {2, 5, 4}));
    EXPECT_TRUE(engine::debug_log::contains("KAYITLIIII"));
}

TEST_F(spawner_fixture, ShortValuesAreWidenedAndExtraEntriesKept) {
    // Two slots are widened to the seven of a pose, and sd7 lies beyond them, so the save must
    // leave its 42 alone. The stored height is 0, so the vehicle stands at the start point and
    // that pose is what gets saved.
    start(1, with(pose(0, 0, 0, 0, 0, 0, 1), {row(keys::sd(7), 42.0f)}), level(json::array({0, 0})));
    EXPECT_EQ(spawner().values.size(), 7u) << "the scene's list decides how many slots load";
    rt_->frame(1.0f / 60);
    spawner().SaveData();
    EXPECT_TRUE(same_rows(sd_rows(), with(pose(5, 0, 7, 0, half, 0, half), {row(keys::sd(7), 42.0f)})));

    // Nine slots load sd7 and sd8 as well; saving changes only the first seven and must keep 42
    // and -3.
    start(1, with(pose(1, 1, 1, 0, 0, 0, 1), {row(keys::sd(7), 42.0f), row(keys::sd(8), -3.0f)}),
          level(json::array({0, 0, 0, 0, 0, 0, 0, 0, 0})));
    EXPECT_EQ(spawner().values, (std::vector<float>{1, 1, 1, 0, 0, 0, 1, 42, -3}));
    rt_->frame(1.0f / 60);
    car()->set_position({7, 7, 7});
    spawner().SaveData();
    EXPECT_TRUE(same_rows(sd_rows(), with(pose(7, 7, 7, 0, 0, 0, 1), {row(keys::sd(7), 42.0f), row(keys::sd(8), -3.0f)})));
}

// With an empty prefab list no vehicle exists to take a pose from, so quitting in scene 1, which
// otherwise saves, must keep the stored rows.
TEST_F(spawner_fixture, WithoutAVehicleNothingIsSaved) {
    json no_prefabs = level();
    no_prefabs["objects"][2]["components"][0]["CarsPrefabs"] = json::array();
    start(1, pose(1, 3.5f, 2, 0, 0, 0, 1), no_prefabs);
    rt_->frame(1.0f / 60);
    EXPECT_EQ(car(), nullptr);
    rt_->quit();
    EXPECT_TRUE(same_rows(committed(), pose(1, 3.5f, 2, 0, 0, 0, 1))) << "the saved pose was overwritten";
}

}  // namespace
}  // namespace routetest
