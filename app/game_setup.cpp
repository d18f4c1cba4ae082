#include "app/game_setup.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/ads_commands.h"
#include "app/gl_commands.h"
#include "app/garage_commands.h"
#include "app/link_commands.h"
#include "app/paint_commands.h"
#include "app/traffic_commands.h"
#include "app/parking_commands.h"
#include "app/race_commands.h"
#include "app/onfoot_commands.h"
#include "app/vehicle_commands.h"
#include "app/window_main.h"
#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/backends/sqlite/sqlite_store_backend.h"
#include "engine/asset_source.h"
#include "engine/data_file.h"
#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "game/game_types.h"
#include "platform/platform_types.h"

#ifdef __ANDROID__
#include <SDL_rwops.h>
#include <SDL_system.h>
#endif

namespace app {

std::string default_data_dir() {
#ifdef __ANDROID__
    // The app's own internal storage: private to it, kept across updates, no permission needed.
    if (const char* internal = SDL_AndroidGetInternalStoragePath(); internal && *internal) return internal;
    engine::debug_log::error(std::string("no internal storage path: ") + SDL_GetError());
#endif
#ifdef __EMSCRIPTEN__
    // The page's IndexedDB, mounted here by the browser build before the game starts.
    return "/data";
#endif
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/drivesim";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/drivesim";
    return ".drivesim";
}

std::string default_assets_dir() {
    if (const char* dir = std::getenv("DRIVESIM_ASSETS"); dir && *dir) return dir;
    return DRIVESIM_ASSETS_DIR;
}

void register_all_types() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& types = engine::type_registry::global();
    engine::register_engine_types(types);
    platform::register_platform_types(types);
    game::register_game_types(types);
    register_ads_commands();
    register_link_commands();
    register_parking_commands();
    register_paint_commands();
    register_traffic_commands();
    register_race_commands();
    register_onfoot_commands();
    register_garage_commands();
    register_vehicle_commands();
    register_window_commands();
    register_gl_commands();
}

namespace {

// The store's file with a word after each commit that was written (the browser copies its file
// system to lasting storage then).
#ifdef __ANDROID__
// The APK's assets are no files the C++ library can open; SDL's reader finds them by path.
std::optional<std::string> read_through_sdl(const std::string& path) {
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (!in) return std::nullopt;
    std::string bytes;
    const Sint64 size = SDL_RWsize(in);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        const std::size_t got = SDL_RWread(in, bytes.data(), 1, bytes.size());
        bytes.resize(got);
    }
    SDL_RWclose(in);
    if (size > 0 && bytes.size() != static_cast<std::size_t>(size)) return std::nullopt;
    return bytes;
}
#endif

class told_store_backend final : public engine::store_backend {
public:
    told_store_backend(std::unique_ptr<engine::store_backend> inner, std::function<void()> after_commit)
        : inner_(std::move(inner)), after_commit_(std::move(after_commit)) {}
    loaded load(bool retry) override { return inner_->load(retry); }
    bool commit(bool erase_all, const std::vector<change>& changes) override {
        const bool done = inner_->commit(erase_all, changes);
        if (done) after_commit_();
        return done;
    }

private:
    std::unique_ptr<engine::store_backend> inner_;
    std::function<void()> after_commit_;
};

}  // namespace

std::unique_ptr<engine::runtime> make_game_runtime(const std::string& data_dir, const std::string& assets_dir,
                                                   std::function<void()> after_commit) {
    register_all_types();
    // A data directory that can't be made now (a full or read-only disk) is tried again with the
    // store: the game runs on and saves once it can.
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    if (ec) engine::debug_log::error("cannot make the data directory " + data_dir + ": " + ec.message());
    auto sqlite = std::make_unique<engine::sqlite_store_backend>((std::filesystem::path(data_dir) / "prefs.sqlite").string());
    // A full disk: the caches the game can make again give way to the player's progress.
    sqlite->set_space_reliever([data_dir] {
        const std::uint64_t freed = engine::drop_data_caches(data_dir);
        if (freed > 0)
            engine::debug_log::warning("store: the disk is full; removed the game's caches (" + std::to_string(freed) +
                                       " bytes) to save progress");
        return freed > 0;
    });
    std::unique_ptr<engine::store_backend> backend = std::move(sqlite);
    if (after_commit) backend = std::make_unique<told_store_backend>(std::move(backend), std::move(after_commit));
    auto rt = std::make_unique<engine::runtime>(std::make_unique<engine::store>(std::move(backend)),
                                                engine::make_bullet_physics_world());
    rt->app().set_data_directory(data_dir);
    engine::asset_source::set_root(assets_dir);
#ifdef __ANDROID__
    engine::asset_source::set_reader(read_through_sdl);
#endif
    rt->scenes().load_build_list(assets_dir + "/scenes/build_list.json");
    std::vector<std::string> errors;
    rt->materials().load_file(assets_dir + "/materials.json", errors);
    for (auto& e : errors) engine::debug_log::error(e);
    return rt;
}

}  // namespace app
