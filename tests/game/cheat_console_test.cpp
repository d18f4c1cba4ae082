// The hidden console on the real menu scene: the money code's second use, the menu canvas that
// the shortcut only ever shows, and answers typed back as codes.
#include "engine/input_state.h"
#include "game/missions/cheat_controller.h"
#include "tests/game/menu_test_support.h"

namespace menutest {
namespace {

// Drives the console as a player would: shortcut() presses the keys, enter() puts a code in the
// field and presses return, and the tests read the money, the field's text and which canvases are
// active. The console has to be open before enter() is used, and shortcut() closes it when it is
// already open.
class CheatConsole : public menu_fixture {
protected:
    game::CheatController& cheats() { return *get<game::CheatController>("Cheats"); }
    void shortcut() {
        rt_->input().press("left ctrl");
        rt_->input().press("\\");
        // The frame between press and release lets the game see the keys held; the one after the
        // release lets it see them up, so the next shortcut() counts as a new press.
        frames(1);
        rt_->input().release("\\");
        rt_->input().release("left ctrl");
        frames(1);
    }
    void enter(const std::string& code) {
        get<engine::ui_input_field>("Canvas/CheatConsole/Field")->set_text(code);
        frames(1);
        rt_->input().press("return");
        frames(1);
        rt_->input().release("return");
        frames(1);
    }
    std::string field() { return get<engine::ui_input_field>("Canvas/CheatConsole/Field")->text; }
};

TEST_F(CheatConsole, TheMoneyCodeAddsFiveThousandThenTheStoredSumAndSaturates) {
    start({row(game::keys::Money, 100)});
    frames(2);
    shortcut();
    enter("CashWeNeedIt");
    EXPECT_EQ(game::read(store(), game::keys::Money), 5100);
    shortcut();
    enter("CashWeNeedIt");
    // The first use left 100 + 5000 = 5100, and the second adds that sum to itself: 5100 + 5100 =
    // 10200.
    EXPECT_EQ(game::read(store(), game::keys::Money), 10200) << "the second use adds what the first stored";
    // Only 647 below the largest int, so even 5000 more would overflow.
    game::write(store(), game::keys::Money, 2147483000);
    shortcut();
    enter("CashWeNeedIt");
    EXPECT_EQ(game::read(store(), game::keys::Money), 2147483647) << "the balance stays a valid int";
}

TEST_F(CheatConsole, TheShortcutOnlyShowsTheMenuCanvasWhichTheCodeToggles) {
    start();
    frames(2);
    shortcut();
    EXPECT_TRUE(active("Canvas/CheatMenu"));
    enter("ShowUsWindow");
    EXPECT_FALSE(active("Canvas/CheatMenu"));
    EXPECT_TRUE(active("Canvas/CheatConsole")) << "the console stays open";
    EXPECT_EQ(field(), "ShowUsWindow") << "and keeps the code";
    shortcut();  // closes the console; the canvas was hidden by the code, so the shortcut shows it
    EXPECT_FALSE(active("Canvas/CheatConsole"));
    EXPECT_TRUE(active("Canvas/CheatMenu"));
    EXPECT_EQ(field(), "");
    // The canvas is already shown here. If the shortcut toggled it, it would now be hidden and the
    // code would show it, failing the next check.
    shortcut();
    enter("ShowUsWindow");
    EXPECT_FALSE(active("Canvas/CheatMenu"));
    enter("ShowUsWindow");
    EXPECT_TRUE(active("Canvas/CheatMenu"));
}

TEST_F(CheatConsole, AnswersReturnedAsCodesAreNotLucky) {
    start();
    frames(2);
    shortcut();
    enter("Not Lucky :(");
    EXPECT_EQ(field(), "Not Lucky :(");
    enter("TrueTricks ;P");
    EXPECT_EQ(field(), "Ok, This Works.");
    enter(field());
    EXPECT_EQ(field(), "Not Lucky :(");
    enter("cashweneedit");
    EXPECT_EQ(field(), "Not Lucky :(") << "codes are compared exactly";
}

}  // namespace
}  // namespace menutest
