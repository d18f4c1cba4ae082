// The shipped race tracks as the path tool wrote them: the editor's path drawing finds nothing
// to change (names, links, facings), the route closes, every bend is approached on braking
// nodes, and each car on the grid is within reach of the route's second node.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/route/ai_control.h"
#include "game/route/ai_node.h"
#include "game/route/ai_path.h"
#include "game/route/ai_vehicle.h"
#include "tests/missions/world_fixture.h"

namespace tracktest {
namespace {

// Boots the game on one named track per test instance and holds the authored route against the
// live route components. SetUp turns the track name into its index in the build list, because the
// runtime starts a scene by index, and hands the runtime a directory of its own; TearDown releases
// the runtime before deleting that directory. One test reads the scene straight after start, the
// other steps two frames first. Both lean on the order of Path's children, where child 0 is node 1
// and also serves as the line.
class track_scene : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::debug_log::clear();
        // Track name and pid together keep test processes that run side by side apart; the removal
        // below clears what an earlier process with the same pid may have left.
        dir_ = std::filesystem::path(::testing::TempDir()) / ("drivesim_track_" + std::string(GetParam()) + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        rt_ = app::make_game_runtime(dir_.string(), DRIVESIM_ASSETS_DIR);
        std::ifstream list(std::string(DRIVESIM_ASSETS_DIR) + "/scenes/build_list.json");
        auto scenes = nlohmann::json::parse(list)["scenes"];
        // Stays -1 when no entry matches, so the assertion names the missing track before start is
        // called. Of two entries with the same name the later one would win.
        int index = -1;
        for (std::size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i]["name"] == GetParam()) index = static_cast<int>(i);
        ASSERT_GE(index, 0) << GetParam() << " is not in the build list";
        ASSERT_TRUE(rt_->start(index));
    }
    void TearDown() override {
        rt_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
};

TEST_P(track_scene, PathIsDrawnAsTheEditorWouldAndCloses) {
    engine::game_object* path = rt_->active_scene()->find("Path");
    ASSERT_NE(path, nullptr);
    const std::size_t n = path->children().size();
    ASSERT_GE(n, 20u);
    // Links and facings are copied before any drawing, since drawing may rewrite them and the
    // checks would then compare the result with itself.
    std::vector<engine::game_object*> next, previous;
    std::vector<engine::quat> facing;
    for (auto& c : path->children()) {
        auto* node = c->get_component<game::AINode>();
        ASSERT_NE(node, nullptr);
        next.push_back(node->nextNode);
        previous.push_back(node->previousNode);
        facing.push_back(c->rotation());
    }
    auto* ai_path = path->get_component<game::AIPath>();
    // Drawn twice so that a change which shows up on a repeat pass is caught as well.
    ai_path->OnDrawGizmos();
    ai_path->OnDrawGizmos();
    int braking = 0;
    for (std::size_t i = 0; i < n; ++i) {
        engine::game_object* c = path->child(i);
        auto* node = c->get_component<game::AINode>();
        EXPECT_EQ(c->name, std::to_string(i + 1));
        EXPECT_EQ(node->nextNode, next[i]) << "node " << i + 1;
        EXPECT_EQ(node->previousNode, previous[i]) << "node " << i + 1;
        // The modulo closes the loop: with 20 nodes, i = 19 gives child 0.
        EXPECT_EQ(node->nextNode, path->child((i + 1) % n)) << "the last node leads back to node 1";
        node->OnDrawGizmos();
        EXPECT_TRUE(worldtest::same_rotation(c->rotation(), facing[i], 1e-4f)) << "node " << i + 1 << " faces its next node";
        const float gap = engine::distance(c->position(), node->nextNode->position());
        EXPECT_LT(gap, 12.5f) << "nodes close enough for the five-reach stray test";
        braking += node->nodeSetting.brakeing ? 1 : 0;
    }
    EXPECT_GE(braking, 4) << "braking nodes before the bends";
    // Integer division: with 21 nodes the bound is 10, so at most 9 may brake.
    EXPECT_LT(braking, static_cast<int>(n) / 2);
    auto* control = rt_->active_scene()->find_component<game::AIControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->firstAINode, path->child(0));
    EXPECT_EQ(control->startPoint, path->child(0));
}

TEST_P(track_scene, GridStandsBehindTheLineWithinReachOfTheRoute) {
    rt_->frame(1.0f / 60);
    rt_->frame(1.0f / 60);
    engine::game_object* path = rt_->active_scene()->find("Path");
    auto followers = rt_->active_scene()->find_components<game::AIVehicle>();
    EXPECT_EQ(followers.size(), 4u) << "the player's car and three rivals";
    for (auto* f : followers) {
        ASSERT_NE(f->frontPoint, nullptr);
        const engine::vec3 front = f->frontPoint->position();
        const engine::game_object* line = path->child(0);
        // Positive while the line lies ahead of the car: facing +z at z = 10, a front point at z =
        // 4 gives 6, one at z = 12 gives -2.
        EXPECT_GT(engine::dot(line->forward(), line->position() - front), 0) << f->object().name << " is behind the line";
        EXPECT_LT(engine::distance(front, path->child(1)->position()), 25.0f) << f->object().name;
        EXPECT_EQ(f->wrongNode, path->child(0));
        EXPECT_EQ(f->currentLap, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, track_scene, ::testing::Values("Track1", "Track2", "Track3"));

}  // namespace
}  // namespace tracktest
