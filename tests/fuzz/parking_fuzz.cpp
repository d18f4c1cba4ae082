// Any bytes as a player's session in a small parking level: the space filled and left, obstacles
// hit, time passing, the panels' buttons pressed and the stored level and counts set to odd values,
// in any order. Nothing may crash or reach a destroyed manager (the sanitizer build sees that), a
// level pays at most once per attempt, and never once it has failed.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/type_registry.h"
#include "game/missions/collision_item.h"
#include "game/missions/parking_manager.h"
#include "game/missions/success.h"

namespace {

using json = nlohmann::json;

// Describes one scene object. The outer braces hold name and value pairs, which nlohmann turns
// into a JSON object, while the defaults are explicit empty arrays, so an object without
// components or children still writes lists.
json object(const std::string& name, json components = json::array(), json children = json::array(), bool active = true) {
    return {{"name", name}, {"components", components}, {"children", children}, {"active", active}};
}
json label(const std::string& name) { return object(name, json::array({{{"type", "Text"}}})); }

// Builds the level on the first call and hands back the same path afterwards, because the static
// is set once per process. The process id in the name keeps fuzzers running side by side off one
// another's file.
std::string scene_file() {
    static const std::string path = [] {
        // The paths must match the names nested in the canvas below, so a rename there needs one
        // here. The limit is 20 seconds, within reach of a few time operations: the longest asks
        // for 64 frames of 4/60 s, about 4.27 s, so five of them pass it.
        json manager = {{"type", "ParkingManager"}, {"FinishMenu", "Canvas/Finish"}, {"TimerCountMen", "Canvas/Hold"},
                        {"Controller", "Canvas/Controls"}, {"FailedMenu", "Canvas/Failed"}, {"CountDownText", "Canvas/Hold/Count"},
                        {"CollistionCountText", "Canvas/Hits"}, {"FinishScoreText", "Canvas/Finish/Reward"},
                        {"Helper", "Canvas/Hint"}, {"star1", "Canvas/Finish/S1"}, {"star2", "Canvas/Finish/S2"},
                        {"star3", "Canvas/Finish/S3"}, {"timeLimit", true}, {"TimeDownMenu", "Canvas/Limit"},
                        {"bestTime", "Canvas/Finish/Best"}, {"currentTime", "Canvas/Finish/Time"}, {"_text", "Canvas/Limit/Text"},
                        {"minutes", 0}, {"seconds", 20}};
        // Finish, Failed, Hold, Limit, Hint and the stars start inactive, so the later test of
        // Canvas/Failed reads false until something turns that panel on.
        json canvas = object("Canvas", json::array(), json::array({
            object("Finish", json::array(), json::array({object("S1", json::array(), json::array(), false), object("S2", json::array(), json::array(), false),
                                                          object("S3", json::array(), json::array(), false), label("Reward"), label("Best"), label("Time")}), false),
            object("Failed", json::array(), json::array(), false), object("Hold", json::array(), json::array({label("Count")}), false),
            object("Controls"), object("Limit", json::array(), json::array({label("Text")}), false), label("Hits"),
            object("Hint", json::array(), json::array(), false)}));
        // Operation 1 passes this object's collider straight to the obstacles, so a hit needs no
        // real contact in the physics world.
        json body = object("Body", json::array({{{"type", "Rigidbody"}, {"is_kinematic", true}},
                                                 {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}));
        body["tag"] = "Body";
        body["position"] = {0, 0, -30};
        json m = object("Manager", json::array({manager}));
        m["tag"] = "Manager";
        json objects = json::array({canvas, m, body,
                                    object("Cone", json::array({{{"type", "BoxCollider"}}, {{"type", "CollisionItem"}}})),
                                    object("Car", json::array({{{"type", "BoxCollider"}}, {{"type", "CollisionItemCar"}}})),
                                    object("Panels", json::array({{{"type", "Success"}, {"listName", "Level"}}}))});
        std::string p = (std::filesystem::temp_directory_path() / ("drivesim_parking_fuzz_" + std::to_string(::getpid()) + ".json")).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path reaches the runtime.
        std::ofstream(p) << json{{"objects", objects}}.dump();
        return p;
    }();
    return path;
}

// Looks the component up afresh and gives null when the scene, the object or the component is
// missing. Callers must not keep the result across operations, since a scene change can destroy
// what it points to.
template <class T>
T* find(engine::runtime& rt, const char* path) {
    engine::game_object* o = rt.active_scene() ? rt.active_scene()->find(path) : nullptr;
    return o ? o->get_component<T>() : nullptr;
}

bool shown(engine::runtime& rt, const char* path) {
    engine::game_object* o = rt.active_scene() ? rt.active_scene()->find(path) : nullptr;
    return o && o->active_self();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        app::register_all_types();
        return true;
    }();
    (void)ready;
    engine::runtime rt(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
    // Both entries load the same file, so the paths used below still resolve after a change to
    // either scene.
    rt.scenes().set_build_list({{"Level", scene_file()}, {"Garage Bus", scene_file()}});
    if (!rt.start(0)) std::abort();
    rt.frame(1.0f / 60);

    // The scene stands for the current attempt: paid and failed belong to it, while coins carries
    // the last balance seen from one scene to the next.
    const engine::scene* attempt = rt.active_scene();
    bool paid = false, failed = false;
    std::int32_t coins = 0;
    // A pair needs both bytes, so an odd last byte is ignored: 5 bytes give two operations. The
    // bound of 512 caps a run at 256 operations.
    for (std::size_t i = 0; i + 1 < size && i < 512; i += 2) {
        const std::uint8_t op = data[i] % 6, arg = data[i + 1];
        auto* m = find<game::ParkingManager>(rt, "Manager");
        switch (op) {
            case 0:
                if (m) {
                    bool* flags[] = {&m->t0, &m->t1, &m->t2, &m->t3, &m->tFront, &m->tBack};
                    // With the top bit set, all six flags take the lowest bit, so 0x81 fills the
                    // space in one step and 0x80 empties it. Otherwise one flag flips: 8 % 6 = 2
                    // flips t2.
                    if (arg & 0x80) for (bool* f : flags) *f = (arg & 1) != 0;
                    else *flags[arg % 6] = !*flags[arg % 6];
                }
                break;
            case 1: {
                auto* item = find<game::CollisionItem>(rt, (arg & 1) ? "Car" : "Cone");
                auto* body = find<engine::box_collider>(rt, "Body");
                if (item && body) item->on_collision(engine::collision{body, {}, {}});
                break;
            }
            case 2:
                // The argument sets both the number of frames and their length: 0 gives one frame
                // of 1/60 s, 63 gives 64 frames of 4/60 s.
                for (int f = 0; f < arg % 64 + 1 && !rt.has_quit(); ++f) rt.frame(1.0f / 60 * static_cast<float>(arg % 4 + 1));
                break;
            case 3:
                if (auto* s = find<game::Success>(rt, "Panels")) {
                    const char* ops[] = {"ActiveHelper", "Continue", "Retry", "Exit"};
                    engine::call_op(*s, ops[arg % 4]);
                }
                break;
            case 4:
                // Halving the signed byte gives -64 to 63, so negative levels are stored too: 253
                // is -3, which is odd and puts -1 in CarLevelNum.
                rt.prefs().set_int(arg & 1 ? "CarLevelNum" : "CarLevelID", static_cast<std::int8_t>(arg) / 2);
                break;
            default:
                // Odd arguments give counts from -7 to 7: 0x31 is 49, and 49 / 16 = 3.
                if (m && (arg & 1)) m->CollisionCount = static_cast<std::int8_t>(arg) / 16;
                break;
        }
        // The reset comes before the balance check, so a change of balance in the step that
        // swapped the scene counts towards the new attempt.
        if (rt.active_scene() != attempt) {
            attempt = rt.active_scene();
            paid = failed = false;
        }
        const std::int32_t now = rt.prefs().get_int("Coins");
        const bool fail_shown = shown(rt, "Canvas/Failed");
        if (now != coins) {
            // One payment an attempt, and none after its failure.
            if (paid || failed) std::abort();
            paid = true;
            coins = now;
        }
        // Updated after the balance check, so a payment and a failure first seen in the same step
        // pass, and a payment in a later step aborts. It stays set if the panel is hidden again,
        // until the scene changes.
        failed = failed || fail_shown;
    }
    return 0;
}
