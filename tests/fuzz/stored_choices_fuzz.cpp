// Stored choices of any value under the keys the options screens, the rims, the map manager and
// the button sounds read, then the screens' controls used in any order: nothing crashes, the
// window is never asked for a size it can't have, and the rim shop never raises "Coins".
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "game/garage/ring_sport.h"
#include "game/menu/options.h"
#include "game/menu/settings.h"
#include "game/state/keys.h"

namespace {

// Fills a store in memory with small or odd values, starts the options or the settings scene on
// it, and calls that screen's controls in an order the bytes decide, checking the quality index
// and the window size after each step's frame. The values are written before the start, so the
// scene comes up on them. A rim shop is then added to whatever scene is active, and each choice of
// a rim is checked against the coins held just before it.
struct reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    bool more() const { return at < size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::int32_t int32() {
        // Built unsigned, so that no shift runs into a sign bit; memcpy then keeps the bits as
        // they are: FF FF FF FE comes out as -2.
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        std::int32_t out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    // Small values are the interesting ones; a quarter of the time any 32-bit value.
    std::int32_t choice() {
        const std::uint8_t b = byte();
        // The low two bits pick the kind and the other six the value, -8 to 55: byte 37 has low
        // bits 1 and gives 9 - 8 = 1. A spent reader gives 0, through int32().
        return (b & 3) == 0 ? int32() : static_cast<std::int32_t>(b >> 2) - 8;
    }
};

const std::string kScenes = std::string(DRIVESIM_TEST_DIR) + "/../assets/scenes/";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        app::register_all_types();
        return true;
    }();
    (void)quiet;
    engine::debug_log::clear();
    reader in{data, size};
    namespace keys = game::keys;
    auto backend = std::make_unique<engine::memory_store_backend>();
    engine::memory_store_backend* rows = backend.get();
    engine::runtime rt(std::make_unique<engine::store>(std::move(backend)), nullptr);
    (void)rows;
    engine::store& s = rt.prefs();
    // Drawn once and used twice, so the rim is stored under the same car that CarID names.
    const std::int32_t car = in.choice();
    game::write(s, keys::Resolution, in.choice());
    game::write(s, keys::Quality, in.choice());
    game::write(s, keys::FullScreen, in.choice());
    game::write(s, keys::Bloom, in.choice());
    game::write(s, keys::amplifyColor, in.choice());
    game::write(s, keys::Sea, in.choice());
    game::write(s, keys::Sound, in.choice());
    game::write(s, keys::CarID, car);
    game::write(s, keys::RingID(car), in.choice());
    game::write(s, keys::Coins, in.choice());
    game::write(s, keys::SelectedCarrr, in.choice());
    rt.scenes().set_build_list({{"OptionsMenu", kScenes + "options_menu.json"}, {"SettingsMenu", kScenes + "settings_menu.json"}});
    if (!rt.start(in.byte() & 1)) std::abort();
    const float dt = 1.0f / 60;
    for (int step = 0; step < 24 && in.more(); ++step) {
        // Fetched anew at each step, since a pointer kept across rt.frame would dangle if a
        // control had changed the scene.
        engine::scene* sc = rt.active_scene();
        const std::uint8_t op = in.byte();
        if (auto* o = sc->find_component<game::Options>()) {
            switch (op % 8) {
                case 0: o->NextResolution(); break;
                case 1: o->PreviousResolution(); break;
                case 2: o->NextQuality(); break;
                case 3: o->PreviousQuality(); break;
                case 4: o->ChangeFullScreen(); break;
                case 5: o->ChangeBloom(); break;
                case 6: o->OpenOptions(); break;
                default: o->BackVoid(); break;
            }
        }
        // The same op serves either screen: 6 calls OpenOptions on one and Set_Sea on the other.
        if (auto* st = sc->find_component<game::Settings>()) {
            switch (op % 4) {
                case 0: st->SetQualityLevel(in.choice()); break;
                case 1: st->SetResolution(in.choice()); break;
                case 2: st->Set_Sea(); break;
                default: st->amplifyColor_Sea(); break;
            }
        }
        rt.frame(dt);
        const engine::application& a = rt.app();
        if (a.quality_level() < 0 || a.quality_level() >= static_cast<int>(a.quality_levels().size())) std::abort();
        if (a.screen_width() <= 0 || a.screen_height() <= 0) std::abort();
    }
    // The rim shop on a two-wheel model, with the prices it is given.
    engine::scene& sc = *rt.active_scene();
    engine::game_object& shop = sc.create_object("RimShop");
    auto& rs = shop.add_component<game::RingSport>();
    // Prices may be negative or huge, and a negative one is how a purchase could come to add
    // coins. They are in place before the shop's first frame.
    for (int k = 0; k < 4; ++k) rs.ringPrice.push_back(in.choice());
    rt.frame(dt);
    rt.frame(dt);
    for (int i = 0; i < 6 && in.more(); ++i) {
        // Read again before each choice, so a purchase that lowers the balance can't hide a later
        // rise. An equal balance passes, as when nothing is bought.
        const std::int32_t before = game::read(s, keys::Coins);
        rs.SelectRing(in.choice());
        if (game::read(s, keys::Coins) > before) std::abort();
    }
    rt.quit();
    return 0;
}
