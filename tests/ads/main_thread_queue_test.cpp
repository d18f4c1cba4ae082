// Work posted from other threads runs on the main thread, at its point of the frame, only while
// its owner lives.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/main_thread_queue.h"
#include "tests/engine/engine_test_support.h"

namespace adstest {
namespace {

// Work posted to the queue from any thread waits until drain() runs it on the calling thread and
// returns how many items ran. Three tests drain by hand to check order, owner lifetime and posting
// from inside a drain; the last lets the runtime's frame do it and checks where in the frame the
// work lands.
TEST(MainThreadQueueTest, PostsFromManyThreadsAllRunOnTheDrainingThreadInEachThreadsOrder) {
    auto queue = std::make_shared<engine::main_thread_queue>();
    constexpr int threads = 4, each = 200;
    // Sized before the workers start. The posted work alone touches seen and ran_on, and it all
    // runs on the draining thread, so neither needs a lock.
    std::vector<std::vector<int>> seen(threads);
    std::vector<std::thread::id> ran_on;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < each; ++i)
                queue->post([&, t, i] {
                    seen[static_cast<std::size_t>(t)].push_back(i);
                    ran_on.push_back(std::this_thread::get_id());
                });
        });
    std::size_t ran = 0;
    // Draining while the workers post: nothing may be lost or run twice.
    while (ran < threads * each) ran += queue->drain();
    // Once the workers are joined nobody can post any more, so the empty drain below proves that
    // exactly 800 items ran.
    for (auto& w : workers) w.join();
    EXPECT_EQ(queue->drain(), 0u);
    for (auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(each));
        for (int i = 0; i < each; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], i);
    }
    for (auto id : ran_on) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadQueueTest, WorkForAGoneOwnerIsDroppedAndARelayOutlivesItsQueue) {
    auto queue = std::make_shared<engine::main_thread_queue>();
    int runs = 0;
    auto owner = std::make_unique<engine::liveness>();
    auto relay = queue->relay(owner->token(), [&] { ++runs; });
    relay();
    relay();
    // Both calls were made while the owner lived, yet neither runs: the owner is checked when
    // draining, and dropped work is not counted.
    owner.reset();
    EXPECT_EQ(queue->drain(), 0u);
    EXPECT_EQ(runs, 0);

    engine::liveness alive;
    relay = queue->relay(alive.token(), [&] { ++runs; });
    relay();
    EXPECT_EQ(queue->drain(), 1u);
    EXPECT_EQ(runs, 1);
    queue.reset();
    relay();  // the queue is gone: nothing happens, nothing breaks
    EXPECT_EQ(runs, 1);
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    auto queue = std::make_shared<engine::main_thread_queue>();
    std::vector<std::string> order;
    queue->post([&] {
        order.push_back("first");
        // Posting from inside running work must not deadlock, and leaving the new item for the
        // next drain keeps work that reposts itself from holding up a frame forever.
        queue->post([&] { order.push_back("later"); });
    });
    queue->drain();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    queue->drain();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "later"}));
}

class MainThreadQueueFrameTest : public enginetest::engine_fixture {};

TEST_F(MainThreadQueueFrameTest, PostedWorkRunsAfterTheUpdatesAndDelayedCallsBeforeTheLateUpdates) {
    ASSERT_TRUE(start_scene(R"({"objects": [{"name": "One", "components": [{"type": "EngineProbe", "label": "one"}]}]})"));
    frame(0.01f);
    probe_at("One")->do_update = [](enginetest::probe& p) { p.invoke("Ping", 0); };
    std::thread poster([&] { rt().main_thread().post([] { enginetest::note("posted"); }); });
    // Joined before the frame starts, so the work is certain to be queued when the frame reaches
    // its drain.
    poster.join();
    auto seen = frame(0.01f);
    // Fixed steps are not what is tested here, so their entries are removed before the order is
    // compared.
    std::erase(seen, "one.fixed");
    EXPECT_EQ(seen, (std::vector<std::string>{"one.update", "one.Ping", "posted", "one.late"}));
}

}  // namespace
}  // namespace adstest
