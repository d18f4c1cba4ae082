// Pointer events on the UI: what the router sends where, without any window.
#include "engine/ui_pointer.h"

#include "engine/scene.h"
#include "engine/ui.h"
#include "tests/engine/engine_test_support.h"

namespace {

using engine::vec2;

// Records the raw pointer events its object gets.
class pointer_probe final : public engine::component, public engine::pointer_handler {
public:
    // Kept in order of arrival, so a test can check the sequence as well as the events.
    std::vector<std::string> heard;
    void on_pointer_down(const engine::pointer_event&) override { heard.push_back("down"); }
    void on_pointer_up(const engine::pointer_event&) override { heard.push_back("up"); }
    // The distance is cut to a whole number so that the entry can be compared as exact text.
    void on_drag(const engine::pointer_event& e) override { heard.push_back("drag " + std::to_string(static_cast<int>(e.delta.x))); }
    void on_pointer_enter(const engine::pointer_event&) override { heard.push_back("enter"); }
    void on_pointer_exit(const engine::pointer_event&) override { heard.push_back("exit"); }
    void on_pointer_click(const engine::pointer_event&) override { heard.push_back("click"); }
};

// A 1280×720 canvas: two overlapping buttons (Top drawn after Under), a disabled button over a
// live one, a slider, an input field, a pad for raw events, a drawn backdrop with a slider whose
// only graphic over it is a clear touch band, a clear strip across the buttons and a hidden panel.
const char* scene_text = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}],
   "children": [
     {"name": "Under", "components": [{"type": "RectTransform", "size_delta": [200, 100], "anchored_position": [-400, 200]}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "Top", "components": [{"type": "RectTransform", "size_delta": [200, 100], "anchored_position": [-300, 200]}, {"type": "Image"}, {"type": "Button"}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform", "size_delta": [200, 30]}, {"type": "Text", "text": "TOP"}]}]},
     {"name": "Live", "components": [{"type": "RectTransform", "size_delta": [200, 100], "anchored_position": [300, 200]}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "Dead", "components": [{"type": "RectTransform", "size_delta": [200, 100], "anchored_position": [300, 200]}, {"type": "Image"}, {"type": "Button", "interactable": false}]},
     {"name": "Slider", "components": [{"type": "RectTransform", "size_delta": [400, 20], "anchored_position": [0, 0]}, {"type": "Image"}, {"type": "Slider", "min_value": 0, "max_value": 100}]},
     {"name": "Name", "components": [{"type": "RectTransform", "size_delta": [300, 50], "anchored_position": [0, -100]}, {"type": "Image"}, {"type": "InputField", "text": "Ali"}]},
     {"name": "Pad", "components": [{"type": "RectTransform", "size_delta": [200, 200], "anchored_position": [0, -250]}, {"type": "Image"}]},
     {"name": "Backdrop", "components": [{"type": "RectTransform", "size_delta": [200, 100], "anchored_position": [500, -250]}, {"type": "Image", "color": [0, 0, 0, 0.7]}]},
     {"name": "Band", "components": [{"type": "RectTransform", "size_delta": [150, 60], "anchored_position": [500, -250]}, {"type": "Slider"}],
      "children": [{"name": "TouchBand", "components": [{"type": "RectTransform", "size_delta": [150, 60]}, {"type": "Image", "color": [1, 1, 1, 0]}]}]},
     {"name": "Clear", "components": [{"type": "RectTransform", "size_delta": [1400, 60], "anchored_position": [0, 200]}, {"type": "Image", "color": [1, 1, 1, 0]}]},
     {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}, {"type": "Image"}]}
   ]}
]})";

// Loads the canvas for each test and lets the four buttons write their names into clicks when they
// fire. The router is a member, so a press is remembered across the calls of one test and
// forgotten with the next, which gets a new fixture.
class UiPointer : public enginetest::engine_fixture {
protected:
    void SetUp() override {
        // The base sets up the engine that start_scene loads into, so it goes first.
        engine_fixture::SetUp();
        ASSERT_TRUE(start_scene(scene_text));
        // Dead gets a listener too; otherwise a click that wrongly reached it would go unnoticed.
        for (const char* name : {"Under", "Top", "Live", "Dead"}) {
            auto* b = scene().find(std::string("Canvas/") + name)->get_component<engine::ui_button>();
            b->on_click.listeners.push_back([this, name](const engine::op_arg&) { clicks.push_back(name); });
        }
    }
    // The centre of an object's rectangle plus an offset, in screen pixels.
    vec2 at(const std::string& path, vec2 offset = {}) {
        // The rectangle is looked up at each call, so the object has to exist in the scene that is
        // loaded at that moment.
        auto r = scene().find("Canvas/" + path)->get_component<engine::rect_transform>()->screen_rect();
        return vec2{r.x + r.width / 2, r.y + r.height / 2} + offset;
    }
    // Press and release at one point with no move before them, as a finger does. Without an id the
    // pointer is the mouse.
    void click(vec2 p, int pointer = engine::ui_pointer_router::mouse) {
        router.press(scene(), pointer, p);
        router.release(scene(), pointer, p);
    }

    engine::ui_pointer_router router;
    std::vector<std::string> clicks;
};

// The inactive full-screen "Hidden" panel is last in painting order: were it counted, no click
// would reach anything.
TEST_F(UiPointer, ClickGoesToTheTopmostControlOnly) {
    // Across the canvas Under spans -500 to -300 and Top -400 to -200. This point is at -380,
    // inside both; the next one is at -480, left of Top.
    click(at("Top", {-80, 0}));  // where Top overlaps Under
    click(at("Under", {-80, 0}));  // Under alone
    EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Under"}));
}

// A clear graphic painted over drawn controls (a drag area over a panel's buttons) leaves them
// their taps, and takes the pointer only where what is drawn beneath is no control.
TEST_F(UiPointer, ClearAreasPaintedOverControlsLeaveThemTheirTaps) {
    auto& clear = scene().find("Canvas/Clear")->add_component<pointer_probe>();
    struct point {
        const char* at;
        vec2 offset;
        const char* lands_on;
    };
    for (const point& p : {point{"Top", {-80, 0}, "Top"}, point{"Under", {-80, 0}, "Under"}, point{"Live", {}, "Dead"},
                           point{"Clear", {620, 0}, "Clear"}, point{"Band", {}, "Band"}}) {
        engine::game_object* hit = engine::ui_pointer_router::handler_of(engine::ui_pointer_router::hit(scene(), at(p.at, p.offset)));
        ASSERT_NE(hit, nullptr) << p.at;
        EXPECT_EQ(hit->name, p.lands_on) << "at " << p.at;
    }
    click(at("Top", {-80, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Top"});
    EXPECT_TRUE(clear.heard.empty());
    // Beside the buttons the strip has the screen to itself.
    click(at("Clear", {620, 0}));
    EXPECT_EQ(clear.heard, (std::vector<std::string>{"enter", "down", "up", "click"}));
}

TEST_F(UiPointer, TextOnAButtonPassesTheClickToIt) {
    // The hit test names the label itself, since it is painted over its parent. The click then has
    // to find its way up to the button.
    EXPECT_EQ(engine::ui_pointer_router::hit(scene(), at("Top"))->name, "Label");
    click(at("Top"));
    EXPECT_EQ(clicks, std::vector<std::string>{"Top"});
}

TEST_F(UiPointer, DisabledControlOnTopTakesThePressAndDoesNothing) {
    // Dead and Live share one rectangle and Dead is painted later. A disabled control still covers
    // what is beneath it, so neither button fires.
    click(at("Dead"));
    EXPECT_TRUE(clicks.empty());
    // Once it is gone, the live button beneath gets the click.
    scene().find("Canvas/Dead")->set_active(false);
    click(at("Live"));
    EXPECT_EQ(clicks, std::vector<std::string>{"Live"});
}

TEST_F(UiPointer, ReleasingElsewhereIsNoClickAndAFingerClicksLikeTheMouse) {
    // The press belongs to Top and the release lands on the slider, so Top gets no click although
    // it was the one pressed.
    router.press(scene(), 0, at("Top"));
    router.move(scene(), 0, at("Slider"));
    router.release(scene(), 0, at("Slider"));
    EXPECT_TRUE(clicks.empty());
    // Any finger id will do; this one was not seen before and isn't the first.
    click(at("Under", {-80, 0}), 3);
    EXPECT_EQ(clicks, std::vector<std::string>{"Under"});
}

TEST_F(UiPointer, SliderFollowsTheDragAndStopsAtItsEnds) {
    auto* s = scene().find("Canvas/Slider")->get_component<engine::ui_slider>();
    // The slider is 400 wide and runs from 0 to 100, so 100 left of the centre is a quarter of the
    // way along: 25.
    router.press(scene(), engine::ui_pointer_router::mouse, at("Slider", {-100, 0}));
    EXPECT_NEAR(s->value, 25, 0.01);
    // 120 right of the centre is 320 / 400, or 80. The pointer is 300 off the bar by now, but the
    // slider holds the drag and looks at the horizontal position alone.
    router.move(scene(), engine::ui_pointer_router::mouse, at("Slider", {120, 300}));
    EXPECT_NEAR(s->value, 80, 0.01);
    // Far past the right end the value is held at the maximum.
    router.move(scene(), engine::ui_pointer_router::mouse, at("Slider", {900, 0}));
    EXPECT_FLOAT_EQ(s->value, 100);
    router.release(scene(), engine::ui_pointer_router::mouse, at("Slider", {900, 0}));
    // This position would mean 0, so the 100 that stays shows that the release ended the drag.
    router.move(scene(), engine::ui_pointer_router::mouse, at("Slider", {-200, 0}));
    EXPECT_FLOAT_EQ(s->value, 100);
    s->interactable = false;
    // A press on the centre would set 50 if the slider were still interactable.
    router.press(scene(), engine::ui_pointer_router::mouse, at("Slider"));
    EXPECT_FLOAT_EQ(s->value, 100);
}

TEST_F(UiPointer, PointerHandlerHearsEnterPressDragReleaseClickExitInOrder) {
    // The probe is added after the scene has loaded, so the router has to find handlers on the
    // object as events come in.
    auto& pad = scene().find("Canvas/Pad")->add_component<pointer_probe>();
    auto m = engine::ui_pointer_router::mouse;
    router.move(scene(), m, at("Pad"));
    router.press(scene(), m, at("Pad"));
    // The pad is 200 wide, so 30 from its centre is still inside and no exit comes yet. The drag
    // reports the distance from the last position.
    router.move(scene(), m, at("Pad", {30, 0}));
    router.release(scene(), m, at("Pad", {30, 0}));
    router.move(scene(), m, at("Slider"));
    EXPECT_EQ(pad.heard, (std::vector<std::string>{"enter", "down", "drag 30", "up", "click", "exit"}));
}

// A held control (the horn) acts on the press and again on the release, wherever the pointer
// is let go; a button that is not interactable holds nothing.
TEST_F(UiPointer, PressEventsFireOnThePressAndTheReleaseOfTheirButton) {
    std::vector<std::string> heard;
    // Both buttons are listened to, so an event that reaches the wrong one shows up in the list.
    for (const char* name : {"Live", "Dead"}) {
        auto& e = scene().find(std::string("Canvas/") + name)->add_component<engine::ui_press_events>();
        e.on_down.listeners.push_back([&heard, name](const engine::op_arg&) { heard.push_back(std::string(name) + " down"); });
        e.on_up.listeners.push_back([&heard, name](const engine::op_arg&) { heard.push_back(std::string(name) + " up"); });
    }
    auto m = engine::ui_pointer_router::mouse;
    // Dead lies over Live: make it live for the first press.
    scene().find("Canvas/Dead")->get_component<engine::ui_button>()->interactable = true;
    // Live's centre is also Dead's, and Dead, now interactable, lies on top and takes the press.
    router.press(scene(), m, at("Live"));
    EXPECT_EQ(heard, std::vector<std::string>{"Dead down"});
    router.move(scene(), m, at("Pad"));
    router.release(scene(), m, at("Pad"));
    EXPECT_EQ(heard, (std::vector<std::string>{"Dead down", "Dead up"})) << "let go off the button, it still stops";
    scene().find("Canvas/Dead")->get_component<engine::ui_button>()->interactable = false;
    // Disabled again, Dead still covers Live, so the list gains nothing from either of them.
    click(at("Live"));
    EXPECT_EQ(heard, (std::vector<std::string>{"Dead down", "Dead up"}));
}

TEST_F(UiPointer, InputFieldTakesTypingWholeCharactersAndEndsOnReturn) {
    auto* f = scene().find("Canvas/Name")->get_component<engine::ui_input_field>();
    std::vector<std::string> ended;
    // The event carries the final text as a string; std::get throws if it ever holds another type.
    f->on_end_edit.listeners.push_back([&](const engine::op_arg& v) { ended.push_back(std::get<std::string>(v)); });
    router.text_input(scene(), "x");
    EXPECT_EQ(f->text, "Ali") << "nothing is focused yet";
    click(at("Name"));
    EXPECT_EQ(router.focused_field(), f);
    // These letters take two bytes each in UTF-8. Backspace has to remove both bytes of the last
    // one, going from 7 bytes to 5, or half a character would be left behind.
    router.text_input(scene(), "ğ");
    router.text_input(scene(), "ş");
    EXPECT_EQ(f->text, "Aliğş");
    router.edit_key(scene(), "backspace");
    EXPECT_EQ(f->text, "Aliğ");
    // Return reports the text and also drops the focus.
    router.edit_key(scene(), "return");
    EXPECT_EQ(ended, std::vector<std::string>{"Aliğ"});
    EXPECT_EQ(router.focused_field(), nullptr);
    // Pressing elsewhere also ends an edit.
    click(at("Name"));
    // The pad takes no text, but a press on it still ends the edit. The event fires a second time
    // even though nothing was typed.
    click(at("Pad"));
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UiPointer, SceneChangeWhilePressedForgetsTheOldControls) {
    // The point is kept because at would look in whatever scene is loaded later.
    auto p = at("Top");
    router.press(scene(), engine::ui_pointer_router::mouse, p);
    EXPECT_TRUE(router.is_pressed(scene().find("Canvas/Top")));
    // The same scene is loaded again, so the new Top has the old one's path and place. A router
    // that went by name or position would take it for the pressed button.
    rt().scenes().load(0);
    frame(1.0f / 60);
    router.release(scene(), engine::ui_pointer_router::mouse, p);
    // The listeners were put on the old buttons, so an entry here could only come from one of
    // those.
    EXPECT_TRUE(clicks.empty()) << "a release in the new scene is not the old button's click";
    router.refresh(scene());
    EXPECT_FALSE(router.is_pressed(scene().find("Canvas/Top")));
}

}  // namespace
