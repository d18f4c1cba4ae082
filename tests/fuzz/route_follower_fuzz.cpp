// The route follower on any route a scene could hold: nodes anywhere, links missing, to
// themselves or to any node, a lap line and start point that may be no node, a car pushed about
// at any speed and steering, in either mode. It must never crash, and its steering stays within
// its clamp whatever it is given.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "game/route/ai_control.h"
#include "game/route/ai_node.h"
#include "game/route/ai_vehicle.h"
#include "platform/race/race_vehicle.h"

namespace {

// Turns fuzzer bytes into a route of linked nodes and one car, then pushes the car about frame by
// frame and aborts when the follower breaks a limit. One reader feeds it all in a fixed order: the
// nodes, their links, the lap control, the car, and last the pushes until the bytes run out. A
// spent reader gives zeros, so even an empty input builds a full scene and runs one frame.
struct reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    float unit() { return static_cast<float>(byte()) / 255.0f; }
    // Both ends can be reached: for -60 to 60, byte 0 gives -60, 51 gives -36 and 255 gives 60. A
    // spent reader therefore gives lo, not zero.
    float span(float lo, float hi) { return lo + (hi - lo) * unit(); }
    bool more() const { return at < size; }
};

const std::string& empty_scene() {
    static const std::string path = [] {
        // The process id keeps fuzzers running side by side off each other's file, and the static
        // writes it once per process.
        auto p = std::filesystem::temp_directory_path() / ("drivesim_route_fuzz_" + std::to_string(::getpid()) + ".json");
        std::ofstream(p) << R"({"objects": []})";
        return p.string();
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        app::register_all_types();
        return true;
    }();
    (void)quiet;
    reader in{data, size};
    engine::runtime rt(std::make_unique<engine::store>(), nullptr);
    rt.scenes().set_build_list({{"Track", empty_scene()}});
    if (!rt.start(0)) std::abort();
    engine::scene& s = *rt.active_scene();

    const int count = 1 + in.byte() % 16;
    std::vector<engine::game_object*> nodes;
    engine::game_object& path = s.create_object("Path");
    for (int k = 0; k < count; ++k) {
        engine::game_object& n = s.create_object(std::to_string(k + 1), &path);
        // Braces fix the order of the draws as x, y, z. Plain function arguments could be
        // evaluated in another order, and a saved input would then mean another route.
        n.set_position({in.span(-60, 60), in.span(-2, 2), in.span(-60, 60)});
        n.set_euler_angles({0, in.span(0, 360), 0});
        n.add_component<game::AINode>();
        nodes.push_back(&n);
    }
    // A link: none, the node itself, or any node.
    auto pick = [&](int self) -> engine::game_object* {
        // With 4 nodes, byte 14 gives no link, 8 the node itself and 10 gives nodes[2]. The last
        // case divides by the list's size, which count keeps at 1 or more.
        const std::uint8_t b = in.byte();
        if (b % 7 == 0) return nullptr;
        if (b % 7 == 1) return nodes[static_cast<std::size_t>(self)];
        return nodes[b % nodes.size()];
    };
    // A second loop, because a link may point at a node created after its owner.
    for (int k = 0; k < count; ++k) {
        auto* node = nodes[static_cast<std::size_t>(k)]->get_component<game::AINode>();
        node->nextNode = pick(k);
        node->previousNode = pick(k);
        node->nodeSetting.brakeing = in.byte() & 1;
    }
    engine::game_object& manager = s.create_object("AIControl");
    auto& control = manager.add_component<game::AIControl>();
    control.firstAINode = pick(0);
    control.startPoint = pick(0);

    engine::game_object& car = s.create_object("Car");
    auto& race = car.add_component<platform::race_vehicle>();
    race.player = in.byte() & 1;
    race.mode = race.player ? platform::race_vehicle::vehicle_mode::player : platform::race_vehicle::vehicle_mode::computer;
    auto& follower = car.add_component<game::AIVehicle>();
    engine::game_object& front = s.create_object("Front", &car);
    front.set_local_position({0, 0, 2});
    follower.frontPoint = in.byte() % 5 ? &front : nullptr;
    follower.nextNode = pick(0);
    follower.wrongNode = pick(0);
    follower.getLap = in.byte() & 1;
    follower.steerSpeed = in.span(-2, 6);

    rt.frame(1.0f / 60);
    // A round takes five bytes. If they run out midway the rest read as zero, so the last round
    // may get a push of -8 and a finished race.
    while (in.more()) {
        car.set_position(car.position() + engine::vec3{in.span(-8, 8), 0, in.span(-8, 8)});
        car.set_euler_angles({0, in.span(0, 360), 0});
        race.speed = in.span(-50, 250);
        race.race_finished = in.byte() % 11 == 0;
        race.race_started = true;
        rt.frame(1.0f / 60);
        // NaN compares false with the limit, so isfinite has to be asked too. The limit is about
        // 1.0833, and 1e-4 allows for float rounding.
        if (!std::isfinite(follower.AISteer) || std::fabs(follower.AISteer) > 65.0f / 60.0f + 1e-4f) std::abort();
        const engine::vec3 p = car.position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
        if (follower.carPreviousNodes < -1 || follower.carPreviousNodes > 7) std::abort();
    }
    return 0;
}
