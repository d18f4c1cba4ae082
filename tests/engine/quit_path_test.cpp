// The one quit path: a quit asked for by the game takes it at the end of that frame, before any
// scene switch, with that frame's writes committed; asked for between frames it takes the place
// of the next frame; however many ways out are taken, the quit handlers run once.
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using strings = std::vector<std::string>;

constexpr const char* kScene = R"({"objects": [
  {"name": "One", "components": [{"type": "EngineProbe", "label": "one"}]},
  {"name": "Two", "components": [{"type": "EngineProbe", "label": "two"}]}
]})";

class QuitPathTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        ASSERT_TRUE(start({{"Main", kScene}, {"Other", kScene}}));
        frame(0.01f);
        take_journal();
    }
    const std::unordered_map<std::string, engine::stored_value>& committed() {
        return static_cast<engine::memory_store_backend&>(rt().prefs().backend()).rows;
    }
};

TEST_F(QuitPathTest, AQuitAskedForInAFrameRunsAtItsEndBeforeASceneSwitch) {
    // One asks to leave and to load another scene; Two writes after the request, in the same frame.
    probe_at("One")->do_update = [](probe&) {
        engine::runtime::current().scenes().load(1);
        engine::runtime::current().app().quit();
    };
    probe_at("Two")->do_late = [](probe&) { engine::runtime::current().prefs().set_int("late", 1); };
    probe_at("One")->do_quit = [](probe&) { engine::runtime::current().prefs().set_int("at_quit", 1); };
    strings seen = frame(0.01f);
    EXPECT_EQ(count_of(seen, "one.quit"), 1);
    EXPECT_EQ(count_of(seen, "two.quit"), 1);
    EXPECT_EQ(count_of(seen, "one.destroy"), 0) << "no scene switch after the quit";
    EXPECT_TRUE(rt().has_quit());
    EXPECT_EQ(rt().scenes().current_name(), "Main");
    EXPECT_TRUE(committed().contains("late"));
    EXPECT_TRUE(committed().contains("at_quit"));
}

TEST_F(QuitPathTest, AQuitAskedForBetweenFramesTakesThePlaceOfTheNext) {
    rt().prefs().set_int("clicked", 1);  // as a button's handler writes before it quits
    rt().app().quit();
    strings seen = frame(0.01f);
    EXPECT_EQ(seen, (strings{"one.quit", "two.quit"})) << "no update runs after the request";
    EXPECT_TRUE(committed().contains("clicked"));
}

TEST_F(QuitPathTest, TheHandlersRunOnceHoweverManyWaysOutAreTaken) {
    struct way {
        const char* name;
        void (*take)(engine::runtime&);
    };
    const way ways[] = {
        {"game request, then the frame", [](engine::runtime& r) {
             r.app().quit();
             r.frame(0.01f);
         }},
        {"host's quit", [](engine::runtime& r) { r.quit(); }},
        {"another frame", [](engine::runtime& r) { r.frame(0.01f); }},
        {"host's quit again", [](engine::runtime& r) { r.quit(); }},
    };
    probe_at("One")->do_quit = [](probe&) {
        // A handler that asks again changes nothing.
        engine::runtime::current().app().quit();
        engine::runtime::current().quit();
    };
    strings seen;
    for (const way& w : ways) {
        SCOPED_TRACE(w.name);
        w.take(rt());
        for (auto& line : take_journal()) seen.push_back(line);
    }
    EXPECT_EQ(seen, (strings{"one.quit", "two.quit"}));
}

}  // namespace
}  // namespace enginetest
