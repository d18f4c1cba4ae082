#pragma once
// The notice the window draws over the game while progress can't be saved (the store could not
// be opened for writing, or its commits fail): one short line in a small dark box at the top of
// the screen, that never takes the pointer. Headless runs have the store's log line instead.
#include <vector>

#include "engine/screen_overlay.h"
#include "engine/store.h"

namespace engine {

inline constexpr const char* save_notice_text = "Progress can't be saved right now";

// Adds the notice's shapes for a screen of the given size (pixels, y up); nothing while the
// store can save.
void paint_save_notice(const store& prefs, int width, int height, std::vector<overlay_shape>& out);

}  // namespace engine
