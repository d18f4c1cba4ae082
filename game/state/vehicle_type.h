#pragma once
// The three kinds of vehicle the parking modes keep apart in the store.
#include <string_view>

namespace game {

enum class VehicleType : int { Car = 0, Bus = 1, Truck = 2 };

// The word that starts every per-type key ("CarMinutes3", "BusID", ...).
constexpr std::string_view key_prefix(VehicleType type) {
    switch (type) {
        case VehicleType::Car: return "Car";
        case VehicleType::Bus: return "Bus";
        case VehicleType::Truck: return "Truck";
    }
    return "Car";
}

}  // namespace game
