/*
 * Adds sound and particles to what happens to the active vehicle. The fixed step measures how fast
 * the body rubs along solid things and leaves the result in scrapeLeft_ and scrapeSpeed_; the
 * frame update turns that into the scrape sound, and also compares the impact count and door state
 * with those last seen. Both steps call follow first, so a change of vehicle resets these memories
 * before anything is compared.
 */
#include "game/level/vehicle_feel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time_state.h"
#include "game/missions/open_kapi.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

namespace {

// One spark or puff piece: flies off, falls (sparks) or rises and swells (dust), and goes.
class impact_particle final : public engine::component {
public:
    engine::vec3 velocity{};
    float life = 0.6f;
    float gravity = 9.8f;
    float grow = 0;  // scale gained per second

    void on_update() override {
        const float dt = time().delta_time();
        age_ += dt;
        if (age_ >= life) {
            object().destroy();
            return;
        }
        velocity.y -= gravity * dt;
        // The floor of 0 keeps a frame longer than 0.4 s from reversing the motion.
        velocity = velocity * std::max(0.0f, 1 - 2.5f * dt);  // air slows it
        object().set_position(object().position() + velocity * dt);
        const engine::vec3 s = object().local_scale();
        // Dust swells; the rest shrink toward nothing as life runs out: with dt 0.02 and 0.2 s
        // left the factor is 0.9. The 0.05 floor avoids dividing by a tiny remainder.
        const float k = grow > 0 ? 1 + grow * dt : std::max(0.0f, 1 - dt / std::max(0.05f, life - age_));
        object().set_local_scale(s * k);
    }

private:
    float age_ = 0;
};

}  // namespace

int VehicleFeel::particles_for_quality(int quality_level) { return quality_level <= 1 ? 5 : 14; }

void VehicleFeel::follow(platform::vehicle_controller* v) {
    if (v == vehicle_) return;
    // A new vehicle's past impacts and door are not news.
    vehicle_ = v;
    // Taking over the current count means only later impacts make a crash.
    impactsSeen_ = v ? v->impact_count() : 0;
    const OpenKapı* door = v ? v->object().get_component<OpenKapı>() : nullptr;
    doorSeen_ = door && door->deger;
    scrapeLeft_ = 0;
}

void VehicleFeel::on_fixed_step() {
    platform::vehicle_controller* v = platform::vehicle_controller::active();
    follow(v);
    engine::physics_world* world = rt().physics();
    const auto* chassis = v ? v->object().get_component<engine::collider>() : nullptr;
    if (!world || !chassis) return;
    const engine::body_handle body = chassis->body();
    // Contacts of the last step that go on: the body rubbing along something solid.
    float along = 0;
    for (const engine::contact_report& c : world->contacts()) {
        if (c.a != body && c.b != body) continue;
        const engine::collider* other = rt().collider_of(c.a == body ? c.b : c.a);
        // Triggers are not solid, so passing through a zone makes no scrape.
        if (!other || other->is_trigger) continue;
        // The fastest contact decides.
        along = std::max(along, engine::length(c.relative_velocity));
    }
    const float step = time().fixed_delta_time();
    if (along >= scrape_speed) {
        // Each fast enough contact refills the hold, which bridges short gaps; scrapeSpeed_ keeps
        // its last value meanwhile.
        scrapeLeft_ = scrape_hold;
        scrapeSpeed_ = along;
    } else {
        scrapeLeft_ = std::max(0.0f, scrapeLeft_ - step);
    }
}

void VehicleFeel::on_update() {
    platform::vehicle_controller* v = platform::vehicle_controller::active();
    follow(v);
    // Several impacts between two frames count as one, judged by the last. Soft ones are marked as
    // seen too.
    if (v && v->impact_count() != impactsSeen_) {
        impactsSeen_ = v->impact_count();
        const platform::vehicle_impact& hit = v->last_impact();
        if (hit.speed >= v->hard_impact_speed) {
            ++crashes_;
            if (crashSource) crashSource->play_one_shot(crashSource->clip);
            burst(hit.point, hit.relative_velocity);
        }
    }
    if (scrapeSource) {
        if (scraping()) {
            // Half of scrape_loud gives volume 0.5; slow scrapes stay at 0.3 and fast ones stop at
            // 1.
            scrapeSource->volume = engine::clamp(scrapeSpeed_ / scrape_loud, 0.3f, 1.0f);
            if (!scrapeSource->is_playing()) scrapeSource->play();
        } else if (scrapeSource->is_playing()) {
            scrapeSource->stop();
        }
    }
    const OpenKapı* door = v ? v->object().get_component<OpenKapı>() : nullptr;
    const bool open = door && door->deger;
    // Plays on opening and on closing alike.
    if (door && open != doorSeen_ && doorSource) doorSource->play_one_shot(doorSource->clip);
    doorSeen_ = open;
}

void VehicleFeel::burst(engine::vec3 at, engine::vec3 push) {
    engine::scene* s = object().owner();
    if (!s) return;
    int live = 0;
    s->each_object([&](engine::game_object& o) { live += o.get_component<impact_particle>() ? 1 : 0; });
    // The cap covers the whole scene: with room for 10 more, a burst of 14 becomes 10. A result of
    // zero or less makes none.
    const int count = std::min(particles_for_quality(rt().app().quality_level()), max_particles - live);
    auto random = [this] {
        // A xorshift generator: seed_ must not be 0, which would stay 0 for good. The low 24 bits
        // give a value from 0 up to but not including 1.
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        return static_cast<float>(seed_ & 0xffffff) / 16777216.0f;
    };
    // The pieces fly back from what was hit, and out to the sides.
    const engine::vec3 back = engine::normalized(push) * -1.0f;
    engine::material& spark = rt().materials().get("Spark");
    engine::material& dust = rt().materials().get("ImpactPuff");
    for (int i = 0; i < count; ++i) {
        // Every third piece is a puff: 14 pieces make 10 sparks and 4 puffs.
        const bool is_spark = i % 3 != 2;
        engine::game_object& o = s->create_object(is_spark ? "Spark" : "Puff");
        o.set_position(at + engine::vec3{random() - 0.5f, random() * 0.5f, random() - 0.5f} * 0.6f);
        auto& mesh = o.add_component<engine::mesh_renderer>();
        mesh.mesh = is_spark ? engine::mesh_kind::box : engine::mesh_kind::sphere;
        mesh.surface = is_spark ? &spark : &dust;
        mesh.cast_shadows = false;
        auto& p = o.add_component<impact_particle>();
        // The upward part is at least 0.5, so this share of the motion lifts each piece.
        const engine::vec3 out{random() * 2 - 1, 0.5f + random(), random() * 2 - 1};
        if (is_spark) {
            o.set_local_scale({0.08f, 0.08f, 0.08f});
            p.velocity = (back + out) * (3 + 4 * random());
            p.life = 0.35f + 0.3f * random();
        } else {
            o.set_local_scale({0.5f, 0.5f, 0.5f});
            p.velocity = (back * 0.5f + out * 0.6f) * (1 + random());
            // Negative, so on_update adds to the upward speed and the dust rises.
            p.gravity = -0.6f;
            p.grow = 1.5f;
            p.life = 0.7f + 0.3f * random();
        }
        ++particlesMade_;
    }
}

}  // namespace game
