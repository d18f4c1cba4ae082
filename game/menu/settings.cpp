/*
 * Shows the stored flags, quality and resolution when the screen starts, and stores each change
 * made on it. Toggles go through a delayed write in store_later, while the quality and resolution
 * buttons store at once. Flags are stored as 3 or 0, and any other value shows as off.
 */
#include "game/menu/settings.h"

#include "engine/application.h"
#include "engine/ui.h"
#include "game/state/keys.h"

namespace game {

namespace {

constexpr int on_value = 3;

// The three flags in the order of the toggles.
fixed_key<std::int32_t> flag_key(int which) {
    switch (which) {
        case 0: return keys::AmbientSound;
        case 1: return keys::Sea;
        default: return keys::amplifyColor;
    }
}

// A null text leaves the label as it is, which is how values without a name in the tables below
// are handled.
void set_label(engine::ui_text* t, const char* text) {
    if (t && text) t->text = text;
}

const char* quality_label(int id) {
    switch (id) {
        case 0: return "Fastest";
        case 3: return "Good";
        case 5: return "Fantastic";
        default: return nullptr;
    }
}

const char* resolution_label(int height) {
    switch (height) {
        case 506: return "506";
        case 720: return "720P";
        case 1080: return "1080P";
        default: return nullptr;
    }
}

}  // namespace

void Settings::on_first_frame() {
    // The order must match flag_key: the index picks both the toggle and its key.
    engine::ui_toggle* toggles[] = {AmbientSound, Sea, amplifyColor};
    for (int i = 0; i < 3; ++i)
        if (toggles[i]) toggles[i]->is_on = read(prefs(), flag_key(i)) == on_value;
    set_label(qualityState, quality_label(read(prefs(), keys::Quality)));
    int height = read(prefs(), keys::Resolution);
    if (height == 0) {
        height = 720;
        write(prefs(), keys::Resolution, height);
    }
    set_label(resolutionState, resolution_label(height));
}

engine::routine Settings::store_later(engine::ui_toggle* toggle, int which) {
    co_await engine::wait_seconds{0.3f};
    // The toggle is read after the wait, so two quick flips lead to two writes, each of the state
    // at its own moment. A null toggle stores 0.
    write(prefs(), flag_key(which), toggle && toggle->is_on ? on_value : 0);
}

void Settings::Set_AmbientSound() { start_routine(store_later(AmbientSound, 0)); }
void Settings::Set_Sea() { start_routine(store_later(Sea, 1)); }
void Settings::amplifyColor_Sea() { start_routine(store_later(amplifyColor, 2)); }

void Settings::SetQualityLevel(int id) {
    write(prefs(), keys::Quality, id);
    app().set_quality_level(id, false);
    set_label(qualityState, quality_label(id));
}

// Stores the height and updates the label without touching the screen: 1080 shows "1080P", while
// 600 is stored but leaves the old label.
void Settings::SetResolution(int id) {
    write(prefs(), keys::Resolution, id);
    set_label(resolutionState, resolution_label(id));
}

}  // namespace game
