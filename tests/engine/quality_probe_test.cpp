#include "engine/quality_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Plays frames whose time is a function of the level drawn, until the probe decides.
int chosen(const std::function<float(int)>& ms_at, std::vector<int> levels = {4, 3, 2, 1}, int* frames = nullptr) {
    std::vector<engine::quality_probe::candidate> c;
    for (int l : levels) c.push_back({l, 10.0f});
    engine::quality_probe p(std::move(c), 2, 4);
    int n = 0;
    while (!p.done() && n < 1000) p.frame_took(ms_at(p.level())), ++n;
    if (frames) *frames = n;
    return p.level();
}

TEST(QualityProbe, KeepsTheHighestLevelThatFitsTheBudget) {
    struct row {
        const char* what;
        std::function<float(int)> ms_at;
        int expected;
    };
    const row rows[] = {
        {"every level fits", [](int) { return 3.0f; }, 4},
        {"only the lowest fits", [](int l) { return l == 1 ? 8.0f : 30.0f; }, 1},
        {"none fits: the lowest", [](int) { return 50.0f; }, 1},
        {"level 2 fits", [](int l) { return 4.0f * static_cast<float>(l); }, 2},
        {"a frame of nan is too slow", [](int l) { return l > 2 ? std::nanf("") : 1.0f; }, 2},
    };
    for (const row& r : rows) EXPECT_EQ(chosen(r.ms_at), r.expected) << r.what;
}

TEST(QualityProbe, EachLevelHasItsOwnBudget) {
    // 6 ms a frame everywhere: too slow for the top level's 4 ms, within the next one's 8 ms.
    engine::quality_probe p({{4, 4}, {3, 8}, {1, 16}}, 0, 3);
    while (!p.done()) p.frame_took(6);
    EXPECT_EQ(p.level(), 3);
}

TEST(QualityProbe, AStutterDoesNotDecideButTheMedianDoes) {
    // One slow frame among the counted ones (the driver's first use of a program) is outvoted.
    int frame = 0;
    auto ms = [&](int) { return ++frame == 4 ? 80.0f : 5.0f; };
    EXPECT_EQ(chosen(ms), 4);
}

TEST(QualityProbe, WarmUpFramesAreNotCounted) {
    // Two slow warm-up frames at each level, then fast ones: the top level stays.
    int at_level = 0, last = -1;
    auto ms = [&](int l) {
        if (l != last) at_level = 0, last = l;
        return ++at_level <= 2 ? 100.0f : 5.0f;
    };
    int frames = 0;
    EXPECT_EQ(chosen(ms, {4, 3, 2, 1}, &frames), 4);
    EXPECT_EQ(frames, 6);
}

TEST(QualityProbe, OneLevelOrNoneIsDecidedAtOnce) {
    engine::quality_probe one({{1, 10}});
    EXPECT_TRUE(one.done());
    EXPECT_EQ(one.level(), 1);
    engine::quality_probe none({});
    EXPECT_TRUE(none.done());
    EXPECT_EQ(none.level(), 0);
}

}  // namespace
