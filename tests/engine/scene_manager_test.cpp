// The build list and scene switches: when they happen, what is refused, what survives.
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using strings = std::vector<std::string>;

// Runs scene switches frame by frame and judges them by the journal of events that the probes
// write. The fixture starts a three-entry build list in scene A, and tests then ask the scene
// manager for another scene, either from inside a probe's update or between two frames. A helper
// steps frames until B's first probe is created and keeps that frame's journal, so the order of
// teardown and creation can be read from it. Refused requests must leave A running, and the last
// test reads a build list from real files without the fixture.
constexpr const char* kSceneA = R"({"objects": [
  {"name": "Alpha", "components": [{"type": "EngineProbe", "label": "a", "paint": "Paint"}]},
  {"name": "Shared", "components": [{"type": "EngineProbe", "label": "a2"}]}],
 "templates": [{"name": "Spark", "components": [{"type": "EngineProbe", "label": "spark"}]}]})";
// Scene B reuses the object name Shared and the material name Paint on purpose. Only the label b2
// tells its Shared from the one in A, and the common material lets a test see what outlives a
// switch.
constexpr const char* kSceneB = R"({"objects": [
  {"name": "Beta", "components": [{"type": "EngineProbe", "label": "b", "paint": "Paint"}]},
  {"name": "Shared", "components": [{"type": "EngineProbe", "label": "b2"}]}]})";
// Well-formed JSON whose only error is the component type, so it can sit in the build list
// unnoticed until something loads it.
constexpr const char* kBroken = R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})";

class EngineSceneManagerTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        // The order here fixes the build indexes: A is 0, B is 1 and Broken is 2. Tests that pass
        // 1, 3 or 7 rely on that.
        ASSERT_TRUE(start({{"A", kSceneA}, {"B", kSceneB}, {"Broken", kBroken}}));
        // A fixed step of 100 seconds is far longer than the few seconds a test here runs, which
        // keeps fixed-step entries out of the exact journal comparisons.
        rt().time().set_fixed_delta_time(100);
        // Start-up entries are thrown away, and the frame after it uses up the first_frame calls,
        // so tests begin with A in its steady state.
        take_journal();
        frame(0.25f);
    }
    // Makes the probe on Alpha call request during its next update.
    void request_in_next_update(std::function<void(engine::scene_manager&)> request) {
        // Works only while A is the active scene, since Alpha exists nowhere else. The request is
        // captured by value because it runs in a later frame, after this function has returned.
        probe_at("Alpha")->do_update = [request](probe& self) {
            request(engine::runtime::current().scenes());
            // Unhooking makes the request happen once. It comes after the call because dropping
            // the hook may release the captured request.
            self.do_update = nullptr;
        };
    }
    // The frame (1 = the next one) at the end of which scene B came in, or 0.
    int frames_until_b(int limit = 4) {
        // The limit turns a switch that never comes into a return of 0 instead of an endless loop.
        // Four frames leave room beyond the two that an async load takes.
        for (int i = 1; i <= limit; ++i) {
            strings f = frame(0.25f);
            if (count_of(f, "b.created")) {
                // Stored only when B arrives, so a call that finds no switch leaves the previous
                // value in place.
                last_switch = f;
                return i;
            }
        }
        // Zero equals none of the expected frame counts, so a missing switch fails the comparison
        // in the caller.
        return 0;
    }
    // Journal of the whole frame in which B was created. It is empty until frames_until_b has
    // succeeded once.
    strings last_switch;
};

struct switch_case {
    const char* name;
    std::function<void(engine::scene_manager&)> request;
    int switches_in;  // frames from the one the request was made in (1 = that frame)
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the struct. Failures then show the case name instead of raw bytes.
void PrintTo(const switch_case& c, std::ostream* os) { *os << c.name; }

// The parameter comes in through WithParamInterface because the fixture already brings the
// GoogleTest base class; TestWithParam would add a second one.
class EngineSceneSwitchTest : public EngineSceneManagerTest, public ::testing::WithParamInterface<switch_case> {};

TEST_P(EngineSceneSwitchTest, SwitchesAtTheEndOfTheFrameOrOneFrameLaterWhenAsync) {
    request_in_next_update(GetParam().request);
    EXPECT_EQ(frames_until_b(), GetParam().switches_in);
    ASSERT_NE(rt().active_scene(), nullptr);
    EXPECT_EQ(scene().name(), "B");
    EXPECT_EQ(scene().build_index(), 1);
    EXPECT_EQ(rt().scenes().current_index(), 1);
    EXPECT_EQ(rt().scenes().current_name(), "B");
    EXPECT_FALSE(rt().scenes().pending().has_value());
    // The old scene finishes its frame, then goes, then the new one is created.
    strings tail(last_switch.end() - 8, last_switch.end());
    // The eight entries are two late updates, two destroys, then created and enable for each new
    // object in turn. Both old objects are gone before b.created, and b is enabled before b2 is
    // created.
    EXPECT_EQ(tail, (strings{"a.late", "a2.late", "a.destroy", "a2.destroy", "b.created", "b.enable", "b2.created",
                             "b2.enable"}));
    // New objects get first_frame in the frame after their creation, and both get it before either
    // one updates.
    EXPECT_EQ(frame(0.25f), (strings{"b.first_frame", "b2.first_frame", "b.update", "b2.update", "b.late", "b2.late"}));
}

// Immediate loads expect 1 and async loads expect 2, by index and by name alike. The case names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    , EngineSceneSwitchTest,
    ::testing::Values(switch_case{"by_index", [](engine::scene_manager& s) { s.load(1); }, 1},
                      switch_case{"by_name", [](engine::scene_manager& s) { s.load("B"); }, 1},
                      switch_case{"async_by_index", [](engine::scene_manager& s) { s.load_async(1); }, 2},
                      switch_case{"async_by_name", [](engine::scene_manager& s) { s.load_async("B"); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineSceneManagerTest, ARequestBetweenFramesCountsFromTheNextFrame) {
    // Immediate: the frame about to run is the current one; async: one frame after that.
    rt().scenes().load(1);
    EXPECT_EQ(scene().name(), "A") << "never at once";
    EXPECT_EQ(frames_until_b(), 1);
    // Now in B, heading back to A. The first frame still ends in B, the second ends in A, and the
    // third shows that the request is not carried out again.
    rt().scenes().load_async(0);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        frame(0.25f);
        names.push_back(scene().name());
    }
    EXPECT_EQ(names, (strings{"B", "A", "A"})) << "async switches one frame later than an immediate load";
}

// The logged field is a piece of the expected message, not the whole line.
struct refused_case {
    const char* name;
    std::function<void(engine::scene_manager&)> request;
    const char* logged;
};

void PrintTo(const refused_case& c, std::ostream* os) { *os << c.name; }

class EngineSceneRefusedTest : public EngineSceneManagerTest, public ::testing::WithParamInterface<refused_case> {};

TEST_P(EngineSceneRefusedTest, LogsAnErrorAndStaysInTheCurrentScene) {
    // Kept as a pointer so that the check below also catches a reload of A, which would have the
    // same name and index.
    engine::scene* before = rt().active_scene();
    request_in_next_update(GetParam().request);
    strings all;
    // Three frames also cover the async cases, whose switch would come only at the end of the
    // second.
    for (int i = 0; i < 3; ++i) {
        strings f = frame(0.25f);
        all.insert(all.end(), f.begin(), f.end());
    }
    EXPECT_TRUE(engine::debug_log::contains(GetParam().logged)) << GetParam().logged;
    // The text search says nothing about severity, so this separately requires at least one line
    // logged at error level.
    bool an_error = false;
    for (auto& l : engine::debug_log::lines()) an_error |= l.level == engine::log_level::error;
    EXPECT_TRUE(an_error);
    EXPECT_EQ(rt().active_scene(), before);
    EXPECT_EQ(rt().scenes().current_name(), "A");
    EXPECT_EQ(rt().scenes().current_index(), 0);
    // One update for each of the three frames, counting the one in which the request was made: a
    // refusal does not cost the scene a frame.
    EXPECT_EQ(count_of(all, "a.update"), 3);
    EXPECT_TRUE(lines_of(all, "a.destroy").empty());
}

// The first four cases fail on looking up the entry. Broken is in the list, so it gets past the
// lookup and fails on its contents, and A must survive that too.
INSTANTIATE_TEST_SUITE_P(
    , EngineSceneRefusedTest,
    ::testing::Values(
        refused_case{"index_past_the_end", [](engine::scene_manager& s) { s.load(7); }, "build index 7"},
        refused_case{"negative_index", [](engine::scene_manager& s) { s.load_async(-1); }, "build index -1"},
        refused_case{"unknown_name", [](engine::scene_manager& s) { s.load("Nowhere"); }, "'Nowhere'"},
        refused_case{"unknown_name_async", [](engine::scene_manager& s) { s.load_async("Nowhere"); }, "'Nowhere'"},
        refused_case{"a_scene_file_with_errors", [](engine::scene_manager& s) { s.load("Broken"); },
                     "unknown component type \"NoSuchType\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineSceneManagerTest, StartRefusesAnIndexOutsideTheBuildList) {
    // With three entries the valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(rt().start(3));
    EXPECT_TRUE(engine::debug_log::contains("build index 3"));
    EXPECT_EQ(scene().name(), "A");
}

TEST_F(EngineSceneManagerTest, NothingOfTheOldSceneSurvivesTheSwitch) {
    auto routine_gone = new_flag();
    probe_at("Alpha")->start_routine(forever("a.routine", routine_gone));
    // Due after 1 second, while the switch comes after 0.25, so the call is still pending when its
    // object goes.
    probe_at("Shared")->invoke("Ping", 1.0f);
    const engine::object_template* spark = scene().find_template("Spark");
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(rt().instantiate(*spark), nullptr);
    // Together with the template's clone, this covers objects that were added while A ran and are
    // not listed in its file.
    scene().create_object("Made").add_component<probe>().label = "made";
    rt().scenes().load("B");
    ASSERT_EQ(frames_until_b(), 1);
    EXPECT_EQ(count_of(last_switch, "spark.destroy"), 1);
    EXPECT_EQ(count_of(last_switch, "made.destroy"), 1);

    EXPECT_TRUE(*routine_gone) << "the routine's frame went with the scene";
    for (const char* path : {"Alpha", "Spark(Clone)", "Made"}) EXPECT_EQ(scene().find(path), nullptr) << path;
    EXPECT_EQ(scene().find_template("Spark"), nullptr);
    ASSERT_NE(probe_at("Shared"), nullptr);
    EXPECT_EQ(probe_at("Shared")->label, "b2") << "an object of the same name is the new scene's";
    std::vector<std::string> labels;
    // Passing true counts inactive objects as well, so a leftover that was merely switched off
    // would show up here.
    for (probe* p : scene().find_components<probe>(true)) labels.push_back(p->label);
    EXPECT_EQ(labels, (strings{"b", "b2"}));

    strings later;
    // Eight frames of 0.25 make 2 seconds, well past the moment the delayed Ping would have fallen
    // due.
    for (int i = 0; i < 8; ++i) {
        strings f = frame(0.25f);
        later.insert(later.end(), f.begin(), f.end());
    }
    // The dot belongs to the search text: it keeps "a." from matching entries of a2.
    for (const char* old : {"a.", "a2.", "spark.", "made."}) EXPECT_TRUE(lines_of(later, old).empty()) << old;
    EXPECT_EQ(rt().tasks().routine_count(), 0u);
}

TEST_F(EngineSceneManagerTest, ComponentsMadeByOnDestroyDuringASwitchDoNotUpsetIt) {
    // Many additions force the runtime's component list to grow while the old scene is let go.
    probe_at("Alpha")->do_destroy = [](probe& self) {
        for (int i = 0; i < 64; ++i) self.object().add_component<marker>();
    };
    rt().scenes().load("B");
    ASSERT_EQ(frames_until_b(), 1);
    // Shared is torn down after Alpha, so this entry shows that the teardown went on past the
    // additions and reached the next object just once.
    EXPECT_EQ(count_of(last_switch, "a2.destroy"), 1);
    EXPECT_EQ(lines_of(frame(0.25f), "b."), (strings{"b.first_frame", "b.update", "b.late"}));
}

TEST_F(EngineSceneManagerTest, MaterialsKeepTheirChangesAcrossSceneLoads) {
    probe* a = probe_at("Alpha");
    ASSERT_NE(a->paint, nullptr);
    // The probe points at the runtime's own material, not at a copy made for the scene. That is
    // why the changes below can outlive A.
    EXPECT_EQ(a->paint, rt().materials().find("Paint"));
    const engine::color red{1, 0, 0, 1};
    a->paint->set_color("_Color", red);
    a->paint->set_float("_Glossiness", 0.25f);
    rt().scenes().load("B");
    ASSERT_EQ(frames_until_b(), 1);
    probe* b = probe_at("Beta");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->paint, nullptr);
    EXPECT_EQ(b->paint, rt().materials().find("Paint"));
    EXPECT_EQ(b->paint->get_color("_Color"), red);
    // Exact comparison is fine because 0.25 has an exact float value.
    EXPECT_EQ(b->paint->get_float("_Glossiness"), 0.25f);
}

TEST(EngineBuildListTest, ReadsNamesAndFilesRelativeToTheList) {
    // No fixture runs for this test, so it registers the component types itself.
    register_test_types();
    // The process id keeps test processes that run at the same time out of each other's directory.
    auto dir = std::filesystem::path(::testing::TempDir()) / ("drivesim_engine_buildlist_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // Each stream is a temporary that closes at the end of its statement, so the files are fully
    // written before the runtime reads them.
    std::ofstream(dir / "scenes" / "menu.json") << R"({"objects": [{"name": "Menu"}]})";
    // The scene path is relative to the directory of build.json, not to the working directory of
    // the test.
    std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"}]})";
    std::ofstream(dir / "bad.json") << R"({"scenes": [{"name": "Menu"}]})";

    engine::runtime rt(std::make_unique<engine::store>(), nullptr);
    ASSERT_TRUE(rt.scenes().load_build_list((dir / "build.json").string()));
    ASSERT_EQ(rt.scenes().entries().size(), 1u);
    EXPECT_EQ(rt.scenes().index_of("Menu"), 0);
    EXPECT_FALSE(rt.scenes().index_of("Other").has_value());
    ASSERT_TRUE(rt.start(0));
    EXPECT_NE(rt.active_scene()->find("Menu"), nullptr);

    // Empties the log so that the message found below can come only from the bad list.
    engine::debug_log::clear();
    EXPECT_FALSE(rt.scenes().load_build_list((dir / "bad.json").string()));
    EXPECT_TRUE(engine::debug_log::contains("without a name and a file"));
    EXPECT_EQ(rt.scenes().entries().size(), 1u) << "a bad list leaves the old one";
    EXPECT_FALSE(rt.scenes().load_build_list((dir / "missing.json").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace enginetest
