#pragma once
// The physics seam implemented with Bullet. Bullet types stay out of this header so the
// engine and game can include it without Bullet's include path or its warnings.
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics_world.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

class bullet_vehicle;
class bullet_character;

// Poses the game reads and writes are the body's origin; Bullet's own transform is the centre
// of mass, which starts at the shape's centre and moves with set_center_of_mass.
// A body sleeps only when it is dynamic and Bullet has put its island to sleep (or sleep() did);
// static and kinematic bodies never report sleeping.
// A kinematic body moved by set_pose reaches its new pose in collisions and ray casts at the next
// step, so that Bullet can derive from the move the velocity it pushes with.
// Contacts carry the velocities the bodies had when the step began, so an impact reports the
// speed of approach rather than what the solver left of it.
// Vehicles are btRaycastVehicles whose wheels push their chassis just before each step.
class bullet_physics_world final : public physics_world {
public:
    bullet_physics_world();
    ~bullet_physics_world() override;
    bullet_physics_world(const bullet_physics_world&) = delete;
    bullet_physics_world& operator=(const bullet_physics_world&) = delete;

    body_handle add_body(const body_desc& desc) override;
    void remove_body(body_handle body) override;
    void set_enabled(body_handle body, bool enabled) override;

    void set_pose(body_handle body, vec3 position, quat rotation) override;
    vec3 position(body_handle body) const override;
    quat rotation(body_handle body) const override;
    vec3 interpolated_position(body_handle body, float alpha) const override;

    void set_linear_velocity(body_handle body, vec3 v) override;
    vec3 linear_velocity(body_handle body) const override;
    void set_angular_velocity(body_handle body, vec3 v) override;
    vec3 angular_velocity(body_handle body) const override;
    void add_force(body_handle body, vec3 force) override;
    void set_mass(body_handle body, float mass) override;
    void set_center_of_mass(body_handle body, vec3 local) override;
    bool is_sleeping(body_handle body) const override;
    void sleep(body_handle body) override;
    void wake(body_handle body) override;
    void set_gravity(vec3 g) override;

    void step(float dt) override;
    std::vector<overlap_pair> trigger_overlaps() const override;
    std::vector<contact_report> contacts() const override;

    std::optional<ray_hit> ray_cast(vec3 origin, vec3 direction, float max_distance,
                                    std::uint32_t layer_mask = 0xffffffffu) const override;
    std::optional<ray_hit> ray_cast_skipping(vec3 origin, vec3 direction, float max_distance, std::uint32_t layer_mask,
                                             const std::function<bool(void* user)>& skip) const override;
    void ray_casts(const std::vector<ray_query>& rays, std::vector<std::optional<ray_hit>>& hits) const override;

    void ignore_collision(body_handle a, body_handle b, bool ignore = true) override;
    vehicle_handle add_vehicle(body_handle chassis, const std::vector<wheel_desc>& wheels) override;
    void remove_vehicle(vehicle_handle vehicle) override;
    int wheel_count(vehicle_handle vehicle) const override;
    void set_wheel_desc(vehicle_handle vehicle, int wheel, const wheel_desc& desc) override;
    void set_wheel_drive(vehicle_handle vehicle, int wheel, const wheel_drive& drive) override;
    wheel_state wheel(vehicle_handle vehicle, int wheel) const override;

    joint_handle add_ball_joint(body_handle a, vec3 pivot_a, body_handle b, vec3 pivot_b) override;
    void remove_joint(joint_handle joint) override;
    bool has_joint(joint_handle joint) const override;

    character_handle add_character(const character_desc& desc) override;
    void remove_character(character_handle character) override;
    void set_character_enabled(character_handle character, bool enabled) override;
    void set_character_velocity(character_handle character, vec3 velocity) override;
    void place_character(character_handle character, vec3 position) override;
    vec3 character_position(character_handle character) const override;
    bool character_grounded(character_handle character) const override;
    bool capsule_fits(vec3 position, float radius, float height) const override;

    // Defined in the source; public only so Bullet callbacks there can name it.
    struct body_record;
    struct joint_record;

private:
    body_record* find(body_handle body, const char* caller) const;
    void attach(body_record& record);
    void detach(body_record& record);
    void rebuild(body_record& record, vec3 origin, quat rotation);
    void forget_reports(body_handle body);
    void wake_touching(const body_record& record);
    void gather_reports();
    // Joints of a body follow its enabling and its centre of mass.
    void refresh_joints(body_handle body);
    void remove_joints_of(body_handle body);
    bullet_character* find_character(character_handle character, const char* caller) const;
    bullet_vehicle* find_wheel(vehicle_handle vehicle, int wheel, const char* caller) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> pair_filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::unordered_map<body_handle, std::unique_ptr<body_record>> bodies_;
    body_handle next_handle_ = 1;
    vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<overlap_pair> overlaps_;
    std::vector<contact_report> contacts_;
    std::map<vehicle_handle, std::unique_ptr<bullet_vehicle>> vehicles_;
    vehicle_handle next_vehicle_ = 1;
    std::map<joint_handle, std::unique_ptr<joint_record>> joints_;
    joint_handle next_joint_ = 1;
    std::map<character_handle, std::unique_ptr<bullet_character>> characters_;
    character_handle next_character_ = 1;
    std::set<std::pair<body_handle, body_handle>> ignored_;  // each pair once, smaller handle first
};

std::unique_ptr<physics_world> make_bullet_physics_world();

}  // namespace engine
