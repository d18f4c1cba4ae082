#pragma once
// What a collision of the player's vehicle feels like, beside the chase camera's own jolt: a hard
// hit plays the crash sound and throws sparks and a puff of dust where it happened; sliding along
// a wall plays the scrape for as long as the body rubs along it, louder the faster; the door's
// air is heard each time the driver opens or shuts it. It only listens: no pay-out, damage or
// progress changes here.
//
// What a level scene holds for it (the generator's names):
//   VehicleFeel                 VehicleFeel
//     CrashSound                AudioSource "crash": one-shots of hard hits
//     ScrapeSound               AudioSource "scrape", looping: played while the body scrapes
//     DoorSound                 AudioSource "bus_door": one-shots of the door
// The particles are made here (small lit boxes and grey balls of the materials "Spark" and
// "ImpactPuff"), a handful at the lowest qualities, and go within a second.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class audio_source;
}

namespace platform {
class vehicle_controller;
}

namespace game {

class VehicleFeel final : public engine::component {
public:
    static constexpr float scrape_speed = 1.5f;   // m/s along a wall: slower is leaning, not scraping
    static constexpr float scrape_loud = 12;      // m/s heard at full volume
    static constexpr float scrape_hold = 0.15f;   // seconds the scrape goes on after the last rub
    static constexpr int max_particles = 48;

    engine::audio_source* crashSource = nullptr;
    engine::audio_source* scrapeSource = nullptr;
    engine::audio_source* doorSource = nullptr;

    void on_fixed_step() override;
    void on_update() override;

    // Read-only views, for tests and the runner.
    std::uint64_t crashes() const { return crashes_; }
    bool scraping() const { return scrapeLeft_ > 0; }
    int particles_made() const { return particlesMade_; }
    // Sparks and puff pieces a hard hit throws at a quality level.
    static int particles_for_quality(int quality_level);

private:
    void follow(platform::vehicle_controller* v);
    void burst(engine::vec3 at, engine::vec3 push);

    const platform::vehicle_controller* vehicle_ = nullptr;
    std::uint64_t impactsSeen_ = 0;
    bool doorSeen_ = false;
    std::uint64_t crashes_ = 0;
    float scrapeLeft_ = 0;
    float scrapeSpeed_ = 0;
    int particlesMade_ = 0;
    std::uint32_t seed_ = 2463534242u;
};

}  // namespace game
