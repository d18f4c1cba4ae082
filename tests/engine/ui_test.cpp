// UI control models: wired events and their arguments, and rectangles on the screen.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using strings = std::vector<std::string>;

// These tests drive UI controls and rectangles in small scenes started from JSON text and compare
// what happened with exact expectations. For the controls, wired operations land on a probe named
// Target that writes each call to a journal; a test acts on one control, then takes the journal,
// which also empties it for the next step. The rectangle tests build rects under a canvas and
// check them in local and screen space on a 1280 by 720 screen, measured from the bottom left. The
// toggle group tests read back which toggles are on after each change. Each test starts its own
// scene, so changes made in one do not reach the next.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Target", "components": [{"type": "EngineProbe", "label": "t"}]},
  {"name": "Panel", "components": [{"type": "EngineMarker"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "Button", "on_click": [
        {"target": "Target", "op": "Say", "arg": "go"},
        {"target": "Target", "op": "Count", "arg": 3},
        {"target": "Target", "op": "Pick", "arg": "Panel"},
        {"target": "Panel", "op": "SetActive", "arg": false}]}]},
    {"name": "Locked", "components": [{"type": "Button", "interactable": false, "on_click": [{"target": "Target", "op": "Ping"}]}]},
    {"name": "Gone", "active": false, "components": [{"type": "Button", "on_click": [{"target": "Target", "op": "Ping"}]}]},
    {"name": "Music", "components": [{"type": "Toggle", "on_value_changed": [
        {"target": "Target", "op": "Flag"}, {"target": "Panel", "op": "SetActive"}]}]},
    {"name": "Volume", "components": [{"type": "Slider", "min_value": 0, "max_value": 10, "whole_numbers": true, "value": 5,
        "on_value_changed": [{"target": "Target", "op": "Number"}]}]},
    {"name": "Fine", "components": [{"type": "Slider", "min_value": -1, "max_value": 1,
        "on_value_changed": [{"target": "Target", "op": "Number"}, {"target": "Target", "op": "Count", "arg": 7}]}]},
    {"name": "Name", "components": [{"type": "InputField", "on_value_changed": [{"target": "Target", "op": "Say"}]}]}
  ]}
]})";

// Starts the kMenu scene for each test. A wired call there with an "arg" passes that fixed value
// whatever the control's state; one without an "arg" receives the control's own new value. Panel
// has no probe, so calls on it leave no journal entry and are checked through active_self().
class EngineUiTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        ASSERT_TRUE(start_scene(kMenu));
        frame(0.01f);
        panel = scene().find("Panel");
        ASSERT_NE(panel, nullptr);
    }
    // The path must lead to an object that carries a C. The checks are EXPECT rather than ASSERT
    // because a fatal assertion can only be used in a function returning void; both print the path
    // so that a misspelt one is easy to find.
    template <class C>
    C& control(const std::string& path) {
        engine::game_object* o = scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        C* c = o ? o->get_component<C>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    engine::game_object* panel = nullptr;
};

TEST_F(EngineUiTest, AClickCallsTheWiredOperationsWithTheirArgumentsInOrder) {
    auto& play = control<engine::ui_button>("Canvas/Play");
    std::vector<std::string> heard;
    // The listener reads the last journal entry without taking it, so what it stores shows how far
    // the wired calls had come when it ran. Had it run first, it would not have seen the Pick
    // entry.
    play.on_click.listeners.push_back([&](const engine::op_arg&) { heard.push_back("listener:" + journal().back()); });
    EXPECT_TRUE(play.click());
    // The button has four wired calls but three entries are expected, as SetActive goes to Panel
    // and not to the probe.
    EXPECT_EQ(take_journal(), (strings{"t.Say(go)", "t.Count(3)", "t.Pick(Panel)"}));
    EXPECT_FALSE(panel->active_self()) << "SetActive false hides the panel";
    EXPECT_EQ(heard, (strings{"listener:t.Pick(Panel)"})) << "listeners come after the wired calls";
    EXPECT_TRUE(play.on_click.wires("Say"));
    EXPECT_TRUE(play.on_click.wires("SetActive"));
    // Ping is wired on other buttons in the same scene, so this also shows that the lookup covers
    // this button's event alone.
    EXPECT_FALSE(play.on_click.wires("Ping"));
}

// One reason for a button to refuse a click, with the change that brings it about and the change
// that lifts it. Both callbacks get the button's own object and reach the parent or the component
// from there.
struct refused_click {
    const char* name;
    const char* path;
    std::function<void(engine::game_object&)> refuse;  // null: the scene already refuses it
    std::function<void(engine::game_object&)> allow;
};

void PrintTo(const refused_click& c, std::ostream* os) { *os << c.name; }

class EngineUiClickTest : public EngineUiTest, public ::testing::WithParamInterface<refused_click> {};

// Each case clicks the same button twice, before and after allow lifts a single obstacle. The
// second click going through shows that this obstacle alone held the first one back. The journal
// is checked beside the return value, so a click that reports false but still fires its calls
// would fail.
TEST_P(EngineUiClickTest, AClickIsIgnoredUntilTheButtonCanTakeIt) {
    engine::game_object* o = scene().find(GetParam().path);
    ASSERT_NE(o, nullptr);
    auto* button = o->get_component<engine::ui_button>();
    ASSERT_NE(button, nullptr);
    // An empty std::function converts to false, and calling one would throw, so cases the scene
    // already refuses skip this step.
    if (GetParam().refuse) GetParam().refuse(*o);
    EXPECT_FALSE(button->click());
    EXPECT_TRUE(take_journal().empty());
    GetParam().allow(*o);
    EXPECT_TRUE(button->click());
    EXPECT_FALSE(take_journal().empty());
}

// The first argument is left empty, so the suite gets no prefix. The last one turns each case's
// name into part of the test name, which means names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    , EngineUiClickTest,
    ::testing::Values(
        refused_click{"not_interactable", "Canvas/Locked", nullptr,
                      [](engine::game_object& o) { o.get_component<engine::ui_button>()->interactable = true; }},
        refused_click{"inactive_object", "Canvas/Gone", nullptr, [](engine::game_object& o) { o.set_active(true); }},
        refused_click{"inactive_parent", "Canvas/Play", [](engine::game_object& o) { o.parent()->set_active(false); },
                      [](engine::game_object& o) { o.parent()->set_active(true); }},
        refused_click{"disabled_button", "Canvas/Play",
                      [](engine::game_object& o) { o.get_component<engine::ui_button>()->set_enabled(false); },
                      [](engine::game_object& o) { o.get_component<engine::ui_button>()->set_enabled(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineUiTest, AToggleFiresOncePerChangeWithItsNewState) {
    auto& music = control<engine::ui_toggle>("Canvas/Music");
    // Panel starts active, so it is hidden first; otherwise turning the toggle on would leave it
    // as it was and prove nothing about SetActive.
    panel->set_active(false);
    take_journal();
    music.set_is_on(true);
    EXPECT_EQ(take_journal(), (strings{"t.Flag(true)"}));
    EXPECT_TRUE(panel->active_self()) << "SetActive without an argument takes the toggle's state";
    // Setting the state it already has must not fire: a repeated call would otherwise run the
    // wired operations again without a change.
    music.set_is_on(true);
    EXPECT_TRUE(take_journal().empty()) << "the state it has already";
    music.set_is_on(false);
    EXPECT_EQ(take_journal(), (strings{"t.Flag(false)"}));
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(music.is_on);
}

struct slide_case {
    // The value asked for, before rounding and clamping.
    float to;
    float value;      // after
    // Whether the stored value differs from the starting 5. Asking for 5.4 rounds back to 5, so
    // nothing fires even though the request was a different number.
    bool fires;
};

void PrintTo(const slide_case& c, std::ostream* os) { *os << "to " << c.to; }

class EngineUiSliderTest : public EngineUiTest, public ::testing::WithParamInterface<slide_case> {};

TEST_P(EngineUiSliderTest, WholeNumbersRoundAndTheRangeClamps) {
    auto& volume = control<engine::ui_slider>("Canvas/Volume");
    // The expectations about firing hold only from a start of 5, so a changed scene value stops
    // the test here.
    ASSERT_EQ(volume.value, 5.0f);
    volume.set_value(GetParam().to);
    EXPECT_EQ(volume.value, GetParam().value);
    strings expected;
    // The argument goes through the engine's own describe, so the expected text follows its number
    // format instead of repeating it here.
    if (GetParam().fires) expected.push_back("t.Number(" + engine::describe(engine::op_arg{GetParam().value}) + ")");
    EXPECT_EQ(take_journal(), expected);
}

// The slider runs from 0 to 10 in whole numbers: 3.6 rounds to 4, 20 clamps to 10 and -5 to 0.
// Infinity clamps like any large number, but NaN has no place in the range, so it leaves 5 in
// place and fires nothing.
INSTANTIATE_TEST_SUITE_P(
    , EngineUiSliderTest,
    ::testing::Values(slide_case{3.6f, 4, true}, slide_case{5.4f, 5, false}, slide_case{20, 10, true},
                      slide_case{-5, 0, true}, slide_case{7, 7, true}, slide_case{std::numeric_limits<float>::quiet_NaN(), 5, false},
                      slide_case{std::numeric_limits<float>::infinity(), 10, true}));

TEST_F(EngineUiTest, ASliderPassesItsValueAndKeepsFixedArguments) {
    // This slider has no whole_numbers setting, so 0.25 is kept as it is.
    auto& fine = control<engine::ui_slider>("Canvas/Fine");
    fine.set_value(0.25f);
    EXPECT_EQ(take_journal(), (strings{"t.Number(0.25)", "t.Count(7)"}));
    // The range is -1 to 1, so 0.25 lies (0.25 + 1) / 2 = 0.625 of the way along.
    EXPECT_FLOAT_EQ(fine.normalized_value(), 0.625f);
    // The clamped 1 is what the wired call receives, not the 3 that was asked for.
    fine.set_value(3);
    EXPECT_EQ(fine.value, 1.0f);
    EXPECT_FLOAT_EQ(fine.normalized_value(), 1.0f);
    EXPECT_EQ(take_journal(), (strings{"t.Number(1)", "t.Count(7)"}));
}

TEST_F(EngineUiTest, AnInputFieldPassesItsText) {
    auto& name = control<engine::ui_input_field>("Canvas/Name");
    name.set_text("Bob");
    // The second call sets the same text, so only one entry is expected below.
    name.set_text("Bob");
    EXPECT_EQ(take_journal(), (strings{"t.Say(Bob)"}));
}

TEST_F(EngineUiTest, ADestroyedTargetIsSkipped) {
    probe* target = probe_at("Target");
    // No frame runs between this and the click, so the event has to skip a destroyed target at
    // once. Three of Play's calls go to it and drop out, click() still returns true, and the
    // fourth reaches Panel.
    target->destroy();
    EXPECT_TRUE(control<engine::ui_button>("Canvas/Play").click());
    EXPECT_TRUE(take_journal().empty());
    EXPECT_FALSE(panel->active_self()) << "the other calls still happen";
}

// --- rectangles ---------------------------------------------------------------------------

struct rect_case {
    const char* name;
    // Anchors are fractions of the parent's rectangle and the pivot is a fraction of the rect
    // itself. size_delta is added to the span between the anchors, so with equal anchors it is the
    // whole size and with spread anchors a negative value is a margin.
    engine::vec2 anchor_min, anchor_max, pivot, size_delta, anchored_position;
    engine::vec3 scale;
    // The screen rectangle as left, bottom, width and height, after scaling.
    engine::rect_transform::rect expected;
};

void PrintTo(const rect_case& c, std::ostream* os) { *os << c.name; }

class EngineRectTransformTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        ASSERT_TRUE(start_scene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]}]})"));
        canvas = scene().find("Canvas");
    }
    // Adds a rect laid out as the case says. The case's own name and expected fields are not read,
    // which is why callers outside the table leave them empty. The scale goes to the object, since
    // the rect has none of its own.
    engine::rect_transform& add_rect(const std::string& name, engine::game_object* parent, const rect_case& c) {
        engine::game_object& o = scene().create_object(name, parent);
        auto& r = o.add_component<engine::rect_transform>();
        r.anchor_min = c.anchor_min;
        r.anchor_max = c.anchor_max;
        r.pivot = c.pivot;
        r.size_delta = c.size_delta;
        r.anchored_position = c.anchored_position;
        o.set_local_scale(c.scale);
        return r;
    }
    engine::game_object* canvas = nullptr;
};

::testing::AssertionResult same_rect(engine::rect_transform::rect a, engine::rect_transform::rect b) {
    // An absolute tolerance of a thousandth of a unit absorbs float rounding. A NaN compares false
    // here, so it counts as a mismatch.
    auto close = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
    if (close(a.x, b.x) && close(a.y, b.y) && close(a.width, b.width) && close(a.height, b.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "{" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << "} is not {" << b.x
                                         << ", " << b.y << ", " << b.width << ", " << b.height << "}";
}

class EngineRectPlacementTest : public EngineRectTransformTest, public ::testing::WithParamInterface<rect_case> {};

TEST_P(EngineRectPlacementTest, ScreenRectFollowsAnchorsPivotAndScale) {
    // The canvas is unscaled, so the ratio of screen size to local size below is the rect's own
    // scale.
    engine::rect_transform& r = add_rect("R", canvas, GetParam());
    EXPECT_TRUE(same_rect(r.screen_rect(), GetParam().expected));
    // Round trip through the rectangle's own space: origin at the pivot, before scale.
    engine::rect_transform::rect s = r.screen_rect();
    // Two opposite corners are tried along with the middle of the screen and its origin. Some of
    // these lie outside the smaller rects, so conversion must work beyond the rect's edges too.
    for (engine::vec2 screen : {engine::vec2{s.x, s.y}, engine::vec2{s.x + s.width, s.y + s.height}, engine::vec2{640, 360},
                                engine::vec2{0, 0}}) {
        engine::vec2 local;
        ASSERT_TRUE(r.screen_point_to_local_point(screen, local));
        // The test maps the local point forward again: multiply by the scale, then add the pivot's
        // screen position. In scaled_about_its_pivot, the corner (150, 300) should give local
        // (100, 100), which returns as 100 + 100 * 0.5 = 150 and 100 + 100 * 2 = 300.
        float sx = s.width / r.local_rect().width, sy = s.height / r.local_rect().height;
        float px = s.x + s.width * r.pivot.x, py = s.y + s.height * r.pivot.y;
        EXPECT_NEAR(px + local.x * sx, screen.x, 1e-3f);
        EXPECT_NEAR(py + local.y * sy, screen.y, 1e-3f);
    }
    engine::vec2 at_pivot;
    ASSERT_TRUE(r.screen_point_to_local_point({s.x + s.width * r.pivot.x, s.y + s.height * r.pivot.y}, at_pivot));
    EXPECT_NEAR(at_pivot.x, 0, 1e-3f);
    EXPECT_NEAR(at_pivot.y, 0, 1e-3f);
}

// In top_right_corner the pivot lands at (1280 - 10, 720 - 10) = (1270, 710), and a pivot of (1,
// 1) puts the 200 by 80 rect at (1070, 630). In stretched_across the width is 1280 - 40 = 1240,
// centred on 640, so it starts at 20. Scaling keeps the pivot still: scaled_about_the_centre grows
// to 300 by 120 around (640, 360) and starts at (490, 300).
INSTANTIATE_TEST_SUITE_P(
    , EngineRectPlacementTest,
    ::testing::Values(
        rect_case{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {}, {1, 1, 1}, {590, 310, 100, 100}},
        rect_case{"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {200, 80}, {-10, -10}, {1, 1, 1}, {1070, 630, 200, 80}},
        rect_case{"stretched_across", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {-40, 60}, {0, 5}, {1, 1, 1}, {20, 365, 1240, 60}},
        rect_case{"full_screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}, {1, 1, 1}, {0, 0, 1280, 720}},
        rect_case{"scaled_about_its_pivot", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}, {0.5f, 2, 1}, {100, 100, 50, 200}},
        rect_case{"scaled_about_the_centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {}, {3, 3, 1},
                  {490, 300, 300, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineRectTransformTest, ANestedRectIsPlacedInItsParentAndScaledByIt) {
    // The panel spans the canvas less its size_delta: 1280 - 200 = 1080 by 720 - 100 = 620,
    // centred at (640, 360). Its local rect ignores its scale; its screen rect doubles about the
    // centre, so the left edge is 640 - 1080 = -440.
    engine::rect_transform& panel = add_rect("Panel", canvas, {"", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-200, -100}, {}, {2, 2, 1}, {}});
    engine::rect_transform& child =
        add_rect("Child", &panel.object(), {"", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {1, 1, 1}, {}});
    EXPECT_TRUE(same_rect(panel.local_rect(), {100, 50, 1080, 620}));
    EXPECT_TRUE(same_rect(panel.screen_rect(), {-440, -260, 2160, 1240}));
    // The child's anchor is the panel's unscaled lower left corner (100, 50), moved by (10, 20).
    EXPECT_TRUE(same_rect(child.local_rect(), {110, 70, 100, 50}));
    // Scaled by 2 about the panel's pivot (640, 360).
    EXPECT_TRUE(same_rect(child.screen_rect(), {-420, -220, 200, 100}));
    engine::vec2 local;
    // The parent's scale is undone as well: the point lies 100 right of and 50 above the child's
    // corner on screen, which is 50 and 25 in the child's own units.
    ASSERT_TRUE(child.screen_point_to_local_point({-320, -170}, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 25, 1e-3f);
    EXPECT_TRUE(child.screen_rect().contains({-320, -170}));
    // The left edge is at -420, so this point misses by one unit.
    EXPECT_FALSE(child.screen_rect().contains({-421, -170}));
}

TEST_F(EngineRectTransformTest, TheScreenIsTheApplicationsResolution) {
    engine::rect_transform& r = add_rect("R", canvas, {"", {1, 1}, {1, 1}, {1, 1}, {200, 80}, {-10, -10}, {1, 1, 1}, {}});
    // The rect exists before the resolution changes and is not touched afterwards, so its place
    // must follow the new size: 1920 - 10 - 200 = 1710 and 1080 - 10 - 80 = 990.
    rt().app().set_resolution(1920, 1080, false);
    EXPECT_TRUE(same_rect(r.screen_rect(), {1710, 990, 200, 80}));
}

TEST_F(EngineRectTransformTest, AZeroScaleHasNoLocalPoint) {
    engine::rect_transform& r = add_rect("R", canvas, {"", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {}, {0, 1, 1}, {}});
    engine::vec2 local{7, 7};
    // With an x scale of 0 the rect has no width on screen, so no screen point can be turned back
    // into a local x. One flat axis is enough to refuse, even for the pivot's own position.
    EXPECT_FALSE(r.screen_point_to_local_point({640, 360}, local));
}

// A choice of modes: the group keeps at most one toggle on, and by default exactly one once any is.
class ToggleGroupTest : public engine_fixture {
protected:
    // Builds a canvas with three toggles that start off and a group that names them by their full
    // scene paths. Call it before t() or on(), which look objects up in the running scene.
    void start(bool allow_switch_off) {
        auto toggle = [](const char* name) {
            return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]})";
        };
        ASSERT_TRUE(start_scene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                                toggle("A") + ", " + toggle("B") + ", " + toggle("C") +
                                R"(, {"name": "Group", "components": [{"type": "ToggleGroup", "allow_switch_off": )" +
                                (allow_switch_off ? "true" : "false") +
                                R"(, "toggles": ["Canvas/A", "Canvas/B", "Canvas/C"]}]}]}]})"));
    }
    engine::ui_toggle& t(const char* name) { return *scene().find(std::string("Canvas/") + name)->get_component<engine::ui_toggle>(); }
    // Joins the names of the toggles that are on, always in the order A, B, C, so a single string
    // compare also catches two being on at once. A toggle no longer in the scene is passed over.
    std::string on() {
        std::string s;
        for (const char* n : {"A", "B", "C"})
            if (engine::game_object* o = scene().find(std::string("Canvas/") + n); o && o->get_component<engine::ui_toggle>()->is_on) s += n;
        return s;
    }
};

TEST_F(ToggleGroupTest, TurningOneOnTurnsTheOthersOffAndTheOneOnStays) {
    start(false);
    // The group does not choose a toggle by itself; none is on until one is turned on.
    EXPECT_EQ(on(), "");
    struct step {
        const char* toggle;
        bool to;
        const char* after;
    };
    // The steps share one scene, so each starts from the state the last one left. Turning B off
    // while it is the one on is refused, and turning A off when it is already off leaves C alone.
    for (const step& s : {step{"A", true, "A"}, step{"B", true, "B"}, step{"B", false, "B"}, step{"C", true, "C"},
                          step{"A", false, "C"}}) {
        t(s.toggle).set_is_on(s.to);
        EXPECT_EQ(on(), s.after) << s.toggle << (s.to ? " on" : " off");
    }
}

TEST_F(ToggleGroupTest, AGroupThatAllowsNoneLetsTheLastOneGo) {
    start(true);
    t("B").set_is_on(true);
    // Even when none may be on, turning A on still turns B off; the setting only affects letting
    // go of the last one.
    t("A").set_is_on(true);
    EXPECT_EQ(on(), "A");
    t("A").set_is_on(false);
    EXPECT_EQ(on(), "");
}

TEST_F(ToggleGroupTest, ADestroyedToggleLeavesTheGroup) {
    start(false);
    t("A").set_is_on(true);
    scene().find("Canvas/A")->destroy();
    // One frame runs between destroying the toggle and counting the group's members.
    rt().frame(0.016f);
    auto* group = scene().find("Canvas/Group")->get_component<engine::ui_toggle_group>();
    EXPECT_EQ(group->toggles.size(), 2u);
    // A was the one on when it was destroyed, so the group has to accept a new choice without it.
    t("B").set_is_on(true);
    EXPECT_EQ(on(), "B");
}

}  // namespace
}  // namespace enginetest
