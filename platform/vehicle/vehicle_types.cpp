/*
 * Ties the driving components to the names that scene data uses for them. Each type is added to
 * the registry under a string, followed by a chain that pairs further strings with pointers to its
 * members: fields hold settings, ops are methods called by name. The function keeps no state of
 * its own; what it adds lives in the registry passed in.
 */
#include "platform/vehicle/vehicle_types.h"

#include "engine/type_registry.h"
#include "platform/vehicle/driving_buttons.h"
#include "platform/vehicle/trailer_hitch.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

// The compiler checks the member pointers but not the strings. Renaming a C++ member forces a
// change here, while changing a string still compiles and leaves scenes that use the old name
// without a match.
void register_vehicle_types(engine::type_registry& types) {
    types.add<vehicle_controller>("VehicleController")
        .field("idle_rpm", &vehicle_controller::idle_rpm)
        .field("max_rpm", &vehicle_controller::max_rpm)
        .field("max_torque", &vehicle_controller::max_torque)
        .field("peak_torque_rpm", &vehicle_controller::peak_torque_rpm)
        .field("engine_brake_torque", &vehicle_controller::engine_brake_torque)
        .field("top_speed", &vehicle_controller::top_speed)
        .field("gear_ratios", &vehicle_controller::gear_ratios)
        .field("reverse_ratio", &vehicle_controller::reverse_ratio)
        .field("final_drive", &vehicle_controller::final_drive)
        .field("shift_up_rpm", &vehicle_controller::shift_up_rpm)
        .field("shift_down_rpm", &vehicle_controller::shift_down_rpm)
        .field("shift_time", &vehicle_controller::shift_time)
        .field("brake_force", &vehicle_controller::brake_force)
        .field("handbrake_force", &vehicle_controller::handbrake_force)
        .field("handbrake_grip", &vehicle_controller::handbrake_grip)
        .field("rolling_resistance", &vehicle_controller::rolling_resistance)
        .field("max_steer_angle", &vehicle_controller::max_steer_angle)
        .field("high_speed_steer", &vehicle_controller::high_speed_steer)
        .field("steer_speed", &vehicle_controller::steer_speed)
        .field("drag", &vehicle_controller::drag)
        .field("suspension_stiffness", &vehicle_controller::suspension_stiffness)
        .field("suspension_damping", &vehicle_controller::suspension_damping)
        .field("suspension_travel", &vehicle_controller::suspension_travel)
        .field("grip", &vehicle_controller::grip)
        .field("traction_control", &vehicle_controller::traction_control)
        .field("roll_influence", &vehicle_controller::roll_influence)
        .field("hard_impact_speed", &vehicle_controller::hard_impact_speed)
        .field("wheels", &vehicle_controller::wheels);
    // The suspension, grip and roll_influence members share their names with those of
    // vehicle_controller because mount_wheel is a template that reads them from either type.
    // Renaming one in a single class stops mount_wheel compiling for that class. The strings could
    // differ without affecting it.
    types.add<trailer_hitch>("TrailerHitch")
        .field("trailer", &trailer_hitch::trailer)
        .field("hitch_point", &trailer_hitch::hitch_point)
        .field("kingpin", &trailer_hitch::kingpin)
        .field("suspension_stiffness", &trailer_hitch::suspension_stiffness)
        .field("suspension_damping", &trailer_hitch::suspension_damping)
        .field("suspension_travel", &trailer_hitch::suspension_travel)
        .field("grip", &trailer_hitch::grip)
        .field("roll_influence", &trailer_hitch::roll_influence)
        .field("rolling_resistance", &trailer_hitch::rolling_resistance)
        .field("reseat_distance", &trailer_hitch::reseat_distance);
    // This type exposes ops and no fields, so a scene can call it but has no settings to give it
    // here. An op is picked by its exact string, case included, in the way a button's on_click
    // entry pairs a target object with an op such as ShowAd.
    types.add<driving_buttons>("DrivingButtons")
        .op("Gas", &driving_buttons::Gas)
        .op("Brake", &driving_buttons::Brake)
        .op("Left", &driving_buttons::Left)
        .op("Right", &driving_buttons::Right)
        .op("Handbrake", &driving_buttons::Handbrake)
        .op("SteeringWheel", &driving_buttons::SteeringWheel)
        .op("JoystickX", &driving_buttons::JoystickX)
        .op("JoystickY", &driving_buttons::JoystickY);
}

}  // namespace platform
