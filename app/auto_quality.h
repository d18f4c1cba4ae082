#pragma once
// The quality a first start chooses for itself in the window: no stored "QualitySettings" yet,
// so a few frames are drawn at each level, highest first, and the highest that leaves room for a
// level's heavier frames at 60 fps is stored as if the player had pressed its button.
#include "engine/quality_probe.h"
#include "engine/runtime.h"
#include "engine/store.h"

namespace app {

// Read before the first scene starts (the menu's first start stores level 1).
bool quality_unset(const engine::store& s);

// Menu frames are lighter than a town's, the more so with multisampling and shadows (on two
// software-GL cores a town costs about twice the menu at level 1, six times at level 3): a menu
// frame within a level's budget leaves that level's towns at 60 fps on the same machine.
engine::quality_probe make_quality_probe();

// Stores the level as the player's choice: the menu's quality operation when the menu is on
// (its check mark follows), else the key and the engine's level.
void store_chosen_quality(engine::runtime& rt, int level);

}  // namespace app
