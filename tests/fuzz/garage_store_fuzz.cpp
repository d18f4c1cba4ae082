// Any bytes as the garage's stored values (the selected car, the balance, each car's condition,
// fitted levels and stats) followed by a player's presses on the garage's screens, played on
// the shipped garage scene. Stored indices outside their lists must never read past them, and a
// balance that starts at 0 or more never goes below 0.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/store.h"
#include "game/garage/car_repair_system.h"
#include "game/garage/car_selector.h"
#include "game/garage/performance_tuning.h"
#include "game/garage/race_selection.h"
#include "game/state/keys.h"

namespace {

namespace keys = game::keys;

class bytes {
public:
    bytes(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
    bool more() const { return at_ < n_; }
    std::uint8_t byte() { return more() ? d_[at_++] : 0; }
    std::int32_t whole() {
        // Small numbers are the interesting ones for indices; a marked byte gives a full 32 bits.
        const std::uint8_t b = byte();
        if (b < 0xF0) return static_cast<std::int32_t>(b) - 8;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        std::int32_t out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    float number() {
        const std::uint8_t b = byte();
        if (b < 0xF0) return static_cast<float>(b) - 20.0f;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        float out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }

private:
    const std::uint8_t* d_;
    std::size_t n_;
    std::size_t at_ = 0;
};

const char* const car_names[] = {"Hatchback", "SportsCar", "SUV", "Pickup", "Nobody"};

// A copy of the shipped garage taken at the first run, so that the scene tool rewriting the
// assets meanwhile never hands a run half a file; removed when the process ends.
struct garage_copy {
    std::string path;
    garage_copy() {
        const auto to = std::filesystem::temp_directory_path() / ("drivesim_garage_fuzz_" + std::to_string(::getpid()) + ".json");
        std::filesystem::copy_file(DRIVESIM_ASSETS_DIR "/scenes/garage_bus.json", to, std::filesystem::copy_options::overwrite_existing);
        path = to.string();
    }
    garage_copy(const garage_copy&) = delete;
    garage_copy& operator=(const garage_copy&) = delete;
    ~garage_copy() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

const std::string& garage_file() {
    static const garage_copy copy;
    return copy.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        app::register_all_types();
        return true;
    }();
    (void)ready;
    bytes in(data, size);

    auto backend = std::make_unique<engine::memory_store_backend>();
    auto put_int = [&](const std::string& k, std::int32_t v) { backend->rows.insert_or_assign(k, engine::stored_value(std::in_place_type<std::int32_t>, v)); };
    auto put_float = [&](const std::string& k, float v) { backend->rows.insert_or_assign(k, engine::stored_value(std::in_place_type<float>, v)); };
    const std::uint8_t present = in.byte();  // which keys the store holds
    if (present & 1) put_int(std::string(keys::CarSelected.text), in.whole());
    const bool money_stored = present & 2;
    if (money_stored) put_int(std::string(keys::Money.text), in.whole());
    for (int car = 0; car < 5; ++car) {
        const std::uint8_t which = in.byte();
        const std::string name = car_names[car];
        if (which & 1) put_float(keys::CarLife(name).text, in.number());
        for (int u = 0; u < 3; ++u) {
            const auto upgrade = static_cast<game::Upgrade>(u);
            if (which & (2 << u)) put_int(keys::LevelSelected(upgrade, car).text, in.whole());
            if (which & (16 << u)) put_float(keys::Stats(upgrade, name).text, in.number());
        }
        if (which & 128) put_int(keys::CarUnlocked(car).text, in.whole());
    }

    engine::runtime rt(std::make_unique<engine::store>(std::move(backend)), nullptr);
    rt.scenes().set_build_list({{"Garage Bus", garage_file()}});
    if (!rt.start(0)) std::abort();
    const bool never_negative = !money_stored || game::read(rt.prefs(), keys::Money) >= 0;
    rt.frame(1.0f / 60);

    engine::game_object* shop = rt.active_scene()->find("Garage");
    engine::game_object* tracks_object = rt.active_scene()->find("Tracks");
    if (!shop || !tracks_object) std::abort();
    auto* selector = shop->get_component<game::CarSelector>();
    auto* repair = shop->get_component<game::CarRepairSystem>();
    auto* tuning = shop->get_component<game::PerformanceTuning>();
    auto* tracks = tracks_object->get_component<game::RaceSelection>();
    if (!selector || !repair || !tuning || !tracks) std::abort();

    for (int presses = 0; in.more() && presses < 64; ++presses) {
        switch (in.byte() % 18) {
            case 0: selector->Next(); break;
            case 1: selector->Previous(); break;
            case 2: selector->BuyFunc(); break;
            case 3: selector->SelectFunc(); break;
            case 4: selector->BackFunc(); break;
            case 5: repair->Repair(); break;
            case 6: repair->Back(); break;
            case 7: tuning->NextCategory(); break;
            case 8: tuning->PreviousCategory(); break;
            case 9: tuning->NextLevel(); break;
            case 10: tuning->PreviousLevel(); break;
            case 11: tuning->BuyPerformance(); break;
            case 12: tuning->FitPerformance(); break;
            case 13: tracks->Next(); break;
            case 14: tracks->Previous(); break;
            case 15: tracks->BuyFunc(); break;
            case 16: game::write(rt.prefs(), keys::Money, in.whole() & 0x7fffffff); break;  // a balance of 0 or more
            default: rt.frame(1.0f / 60); break;
        }
        if (never_negative && game::read(rt.prefs(), keys::Money) < 0) std::abort();
    }
    rt.frame(1.0f / 60);
    return 0;
}
