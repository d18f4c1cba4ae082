// Any stored values under the keys the parking menus read (chosen vehicle and level, unlocked
// counts, best times, night mode, balance, owned flags, paint and livery indices), then a run of
// the menus' own controls picked by the bytes: the vehicle choice, the level list, the palette and
// the main menu's paint shop must never read past a list, whatever was stored. Balances never go
// negative through a purchase.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/state/keys.h"

namespace {

struct cursor {
    const std::uint8_t* data;
    std::size_t size;
    bool left() const { return size > 0; }
    std::uint8_t byte() {
        if (!size) return 0;
        --size;
        return *data++;
    }
    std::int32_t number() {
        // Mostly small values round the lists' sizes, sometimes any 32-bit value.
        const std::uint8_t kind = byte();
        if (kind % 4) return static_cast<std::int32_t>(byte() % 12) - 3;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return static_cast<std::int32_t>(v);
    }
};

const char* const int_keys[] = {"CarID", "BusID", "TruckID", "CarLevelNum", "BusLevelNum", "TruckLevelNum",
                                "CarLevelID", "NightMode", "Coins", "Car1", "Bus2", "Truck1", "FirstRun",
                                "CurrentVehicle", "0Livery", "1Livery", "ColorChange", "MissionIndexNum",
                                "CurrentLevelNumber", "CurrentLevelUnlocked", "CurrentLevelUnlockednight"};
const char* const float_keys[] = {"CarMinutes0", "CarSeconds0", "BusMinutes4", "TruckSeconds2", "0RedMat", "0GlassA"};

const char* const scenes[] = {"CarMissions", "BusMissions", "TruckMissions", "MainMenu"};

const char* const controls[] = {
    "Canvas/LevelSelect/Levels/Level1", "Canvas/LevelSelect/Levels/Level3", "Canvas/LevelSelect/Levels/Level5",
    "Canvas/CarSelect/Next",            "Canvas/CarSelect/Prev",            "Canvas/CarSelect/Buy",
    "Canvas/CarSelect/Select",          "Canvas/CarSelect/Back",            "Canvas/CarSelect/Palette/Color0",
    "Canvas/CarSelect/Palette/Color7",  "Canvas/LevelSelect/TimeOfDay/SunNight",
    "Canvas/MainMenu/Showroom",         "Canvas/SelectVehicle/Next",        "Canvas/SelectVehicle/Customize",
    "Canvas/customizePanel/Paint",      "Canvas/PaintShop/Screen/Body/Livery3", "Canvas/PaintShop/Screen/Confirm",
    "Canvas/PaintShop/Screen/Section",  "Canvas/MainMenu/Missions",         "Canvas/MainMenu/Levels",
    "Canvas/SelectLevelsnow/NightTab",  "Canvas/SelectLevelsnow/Play"};

void run(cursor c) {
    auto backend = std::make_unique<engine::memory_store_backend>();
    for (int n = 1 + c.byte() % 8; n > 0 && c.left(); --n) {
        const std::uint8_t which = c.byte();
        if (which % 4 == 0) {
            const char* k = float_keys[c.byte() % std::size(float_keys)];
            backend->rows.insert_or_assign(k, engine::stored_value(std::in_place_type<float>, static_cast<float>(c.number()) / 7));
        } else {
            const char* k = int_keys[c.byte() % std::size(int_keys)];
            backend->rows.insert_or_assign(k, engine::stored_value(std::in_place_type<std::int32_t>, c.number()));
        }
    }
    const std::string coins_key(game::keys::Coins.text);
    engine::runtime rt(std::make_unique<engine::store>(std::move(backend)), nullptr);
    rt.scenes().load_build_list(std::string(DRIVESIM_ASSETS_DIR) + "/scenes/build_list.json");
    const int first = *rt.scenes().index_of(scenes[c.byte() % std::size(scenes)]);
    if (!rt.start(first)) std::abort();
    const int coins_before = rt.prefs().get_int(coins_key);
    for (int step = 0; step < 24 && c.left(); ++step) {
        const std::uint8_t action = c.byte();
        if (action % 3 == 0) {
            rt.frame(1.0f / 60);
            continue;
        }
        engine::scene* s = rt.active_scene();
        engine::game_object* o = s ? s->find(controls[c.byte() % std::size(controls)]) : nullptr;
        if (auto* b = o ? o->get_component<engine::ui_button>() : nullptr; b && b->is_active_and_enabled()) b->click();
        if (auto* t = o ? o->get_component<engine::ui_toggle>() : nullptr; t && t->is_active_and_enabled())
            t->set_is_on(!t->is_on);
        rt.frame(1.0f / 60);
    }
    // A purchase never takes the balance below 0 when it started at 0 or more.
    if (coins_before >= 0 && rt.prefs().get_int(coins_key) < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        app::register_all_types();
        return true;
    }();
    (void)ready;
    run(cursor{data, size});
    engine::debug_log::clear();
    return 0;
}
