// The cursor image the window draws: where, and when it is hidden.
#include <gtest/gtest.h>

#include <vector>

#include "engine/application.h"
#include "engine/cursor_overlay.h"
#include "engine/input_state.h"

namespace {

// Takes one overlay through its states in order: no image, an image under the mouse, a locked
// cursor, a finger's press and a press with id -1. The list is emptied before the locked paint, so
// shapes left by the visible cursor cannot count against it.
TEST(cursor_overlay, draws_the_image_at_the_pointer_and_hides_when_locked_unset_or_touched) {
    engine::application app;
    engine::input_state input;
    engine::cursor_overlay cursor(app, input);
    std::vector<engine::overlay_shape> shapes;
    cursor.paint(800, 600, shapes);
    EXPECT_TRUE(shapes.empty()) << "no image: the system's arrow";

    app.set_cursor("cursor_hand", 0, 0);
    input.set_pointer({200, 300}, false);
    cursor.paint(800, 600, shapes);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[1].area.x, 200);
    // Screen y grows upwards, so area.y is the bottom edge and adding the height gives the top.
    EXPECT_EQ(shapes[1].area.y + shapes[1].area.height, 300) << "the hotspot (0, 0) is the image's top left";
    EXPECT_NE(shapes[1].text, "");

    app.set_cursor_locked(true);
    shapes.clear();
    cursor.paint(800, 600, shapes);
    EXPECT_TRUE(shapes.empty());
    app.set_cursor_locked(false);

    EXPECT_FALSE(cursor.pointer_down(0, {10, 10}, 800, 600)) << "never takes a press";
    cursor.paint(800, 600, shapes);
    EXPECT_TRUE(shapes.empty()) << "a finger's press: no cursor on a phone";
    // Id -1 brings back the cursor that id 0 had hidden.
    cursor.pointer_down(-1, {10, 10}, 800, 600);
    cursor.paint(800, 600, shapes);
    EXPECT_EQ(shapes.size(), 2u);
}

}  // namespace
