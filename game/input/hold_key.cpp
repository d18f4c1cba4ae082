#include "game/input/hold_key.h"

#include "engine/input_state.h"

namespace game {

void HoldKey::Press() {
    if (key.empty() || holding_) return;
    input().press(key);
    holding_ = true;
}

void HoldKey::Release() {
    if (!holding_) return;
    input().release(key);
    holding_ = false;
}

// A hidden button never sees its release: let go of the key with it.
void HoldKey::on_disable() { Release(); }

}  // namespace game
