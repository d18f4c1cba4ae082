#pragma once
// Every key the game keeps in the store, each declared once with its value type and the value a
// read returns when the key is absent. Code elsewhere names keys through here, never by text.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/store.h"
#include "game/state/vehicle_type.h"

namespace game {

template <class T>
concept stored_type = std::same_as<T, std::int32_t> || std::same_as<T, float> || std::same_as<T, std::string>;

// A key whose whole text is known at build time; constexpr, so naming one costs nothing.
template <stored_type T>
struct fixed_key {
    using value_type = T;
    std::string_view text;
    std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T> missing{};
};

// A key put together at run time from a fixed word and a number or name.
template <stored_type T>
struct pref_key {
    using value_type = T;
    std::string text;
    T missing{};
};

template <class K>
concept store_key = stored_type<typename K::value_type> && requires(const K& k) {
    { std::string_view(k.text) };
    k.missing;
};

// Exact type for numbers, so a float can't land in an int key (or back) by a silent conversion.
template <class V, class K>
concept value_for =
    (std::same_as<typename K::value_type, std::string> && std::convertible_to<const V&, std::string_view>) ||
    (!std::same_as<typename K::value_type, std::string> && std::same_as<std::remove_cvref_t<V>, typename K::value_type>);

// A stored float that is not finite (NaN or an infinity) is a damaged value, not a reading: no
// game value is ever meant to be one, and the arithmetic and conversions after the read would carry
// it everywhere. The read logs it and gives the fallback instead; the stored value is left alone.
float finite_or_fallback(std::string_view key, float stored, float fallback);

template <store_key K, value_for<K> V>
typename K::value_type read(const engine::store& s, const K& key, const V& fallback) {
    using T = typename K::value_type;
    if constexpr (std::is_same_v<T, std::int32_t>)
        return s.get_int(key.text, fallback);
    else if constexpr (std::is_same_v<T, float>)
        return finite_or_fallback(key.text, s.get_float(key.text, fallback), fallback);
    else
        return s.get_string(key.text, std::string_view(fallback));
}

template <store_key K>
typename K::value_type read(const engine::store& s, const K& key) {
    return read(s, key, key.missing);
}

template <store_key K, value_for<K> V>
void write(engine::store& s, const K& key, const V& value) {
    using T = typename K::value_type;
    if constexpr (std::is_same_v<T, std::int32_t>)
        s.set_int(key.text, value);
    else if constexpr (std::is_same_v<T, float>)
        s.set_float(key.text, value);
    else
        s.set_string(key.text, std::string_view(value));
}

template <store_key K>
bool has(const engine::store& s, const K& key) {
    return s.has_key(key.text);
}

// The seven body parts of the tuning shop; each has one spelling in the "selected" key and
// another in the "owned" key.
enum class TuningPart { FrontBumper, RearBumper, SideSkirt, Hood, Roof, Spoiler, Wheel };

constexpr std::string_view selected_word(TuningPart part) {
    switch (part) {
        case TuningPart::FrontBumper: return "FrontBumperSelected";
        case TuningPart::RearBumper: return "RearBumperSelected";
        case TuningPart::SideSkirt: return "SideSkirtSelected";
        case TuningPart::Hood: return "HoodSelected";
        case TuningPart::Roof: return "RoofSelected";
        case TuningPart::Spoiler: return "SpoilerSelected";
        case TuningPart::Wheel: return "WheelSelected";
    }
    return "FrontBumperSelected";
}

constexpr std::string_view owned_word(TuningPart part) {
    switch (part) {
        case TuningPart::FrontBumper: return "_FrontBumper_";
        case TuningPart::RearBumper: return "_RearBumper_";
        case TuningPart::SideSkirt: return "_SideSkirt_";
        case TuningPart::Hood: return "_Hood_";
        case TuningPart::Roof: return "_Roof_";
        case TuningPart::Spoiler: return "_Spoiler_";
        case TuningPart::Wheel: return "_Wheels_";
    }
    return "_FrontBumper_";
}

// The three upgrades of the performance shop.
enum class Upgrade { Engine, Turbo, Brake };

constexpr std::string_view upgrade_word(Upgrade upgrade) {
    switch (upgrade) {
        case Upgrade::Engine: return "Engine";
        case Upgrade::Turbo: return "Turbo";
        case Upgrade::Brake: return "Brake";
    }
    return "Engine";
}

namespace keys {

using i32 = std::int32_t;

// Missing values are the store's own 0 / 0.0 / "" unless said otherwise. Where readers disagree
// on a fallback, the key keeps the store's value and each reader passes its own to read().

// Money
inline constexpr fixed_key<i32> GameScore{"GameScore"};
// Reader fallbacks: car selector its StartMoney (50000), track selection its Money field (5000),
// performance shop 5000, repair shop and cheat console 0.
inline constexpr fixed_key<i32> Money{"Money"};
inline constexpr fixed_key<i32> Coins{"Coins"};

// Fuel
inline constexpr fixed_key<float> SavedFuel{"SavedFuel"};
inline constexpr fixed_key<i32> fuelget{"fuelget"};

// Progress
inline constexpr fixed_key<i32> CurrentLevelUnlocked{"CurrentLevelUnlocked"};
inline constexpr fixed_key<i32> CurrentLevelUnlockednight{"CurrentLevelUnlockednight"};
inline constexpr fixed_key<i32> CurrentLevelNumber{"CurrentLevelNumber"};
pref_key<float> BestTime(int level);  // "BestTime"+level
pref_key<i32> LevelStar(int level);   // "LevelStar"+level
inline constexpr fixed_key<i32> CarLevelID{"CarLevelID"};
inline constexpr fixed_key<i32> BusLevelID{"BusLevelID"};
inline constexpr fixed_key<i32> TruckLevelID{"TruckLevelID"};
inline constexpr fixed_key<i32> CarLevelNum{"CarLevelNum"};
inline constexpr fixed_key<i32> BusLevelNum{"BusLevelNum"};
inline constexpr fixed_key<i32> TruckLevelNum{"TruckLevelNum"};
inline constexpr fixed_key<i32> MissionIndexNum{"MissionIndexNum"};
inline constexpr fixed_key<i32> GecisSayı{"GecisSayı"};

constexpr fixed_key<i32> LevelID(VehicleType type) {
    switch (type) {
        case VehicleType::Car: return CarLevelID;
        case VehicleType::Bus: return BusLevelID;
        case VehicleType::Truck: return TruckLevelID;
    }
    return CarLevelID;
}
constexpr fixed_key<i32> LevelNum(VehicleType type) {
    switch (type) {
        case VehicleType::Car: return CarLevelNum;
        case VehicleType::Bus: return BusLevelNum;
        case VehicleType::Truck: return TruckLevelNum;
    }
    return CarLevelNum;
}
pref_key<float> Minutes(VehicleType type, int level);  // "CarMinutes"+level, "BusMinutes"+level, ...
pref_key<float> Seconds(VehicleType type, int level);  // "CarSeconds"+level, ...

// Showroom
pref_key<i32> BoughtVehicle(int vehicle);  // "BoughtVehicle"+vehicle
inline constexpr fixed_key<i32> CurrentVehicle{"CurrentVehicle"};
// Colour records: read and written only through GetColor / SetColor with the key's text.
pref_key<std::string> VehicleWheelsColor(int vehicle);
pref_key<std::string> VehicleSmokeColor(int vehicle);

// Garage
inline constexpr fixed_key<i32> CarSelected{"CarSelected"};
pref_key<i32> CarUnlocked(int car);      // car+"CarUnlocked"
pref_key<i32> TrackUnlocked(int track);  // track+"TrackUnlocked"
pref_key<i32> TrackScore(int track);     // track+"TrackScore"
// car_name+"_Life". Every reader falls back to 100 (a fresh car), so the key carries it.
pref_key<float> CarLife(std::string_view car_name);

// car+"_EngineLevelSelected_" (Turbo, Brake alike)
pref_key<i32> LevelSelected(Upgrade upgrade, int car);
// car_name+"_EngineUnlocked_"+level
pref_key<i32> Unlocked(Upgrade upgrade, std::string_view car_name, int level);
// car_name+"_EngineStats"; readers fall back to the value they hold now, so they pass it.
pref_key<float> Stats(Upgrade upgrade, std::string_view car_name);
inline pref_key<i32> EngineLevelSelected(int car) { return LevelSelected(Upgrade::Engine, car); }
inline pref_key<i32> TurboLevelSelected(int car) { return LevelSelected(Upgrade::Turbo, car); }
inline pref_key<i32> BrakeLevelSelected(int car) { return LevelSelected(Upgrade::Brake, car); }
inline pref_key<i32> EngineUnlocked(std::string_view car_name, int level) { return Unlocked(Upgrade::Engine, car_name, level); }
inline pref_key<i32> TurboUnlocked(std::string_view car_name, int level) { return Unlocked(Upgrade::Turbo, car_name, level); }
inline pref_key<i32> BrakeUnlocked(std::string_view car_name, int level) { return Unlocked(Upgrade::Brake, car_name, level); }
inline pref_key<float> EngineStats(std::string_view car_name) { return Stats(Upgrade::Engine, car_name); }
inline pref_key<float> TurboStats(std::string_view car_name) { return Stats(Upgrade::Turbo, car_name); }
inline pref_key<float> BrakeStats(std::string_view car_name) { return Stats(Upgrade::Brake, car_name); }

// Suspension: name+"_FrontCamber" and so on.
pref_key<float> FrontCamber(std::string_view name);
pref_key<float> BackCamber(std::string_view name);
pref_key<float> FrontOffset(std::string_view name);
pref_key<float> BackOffset(std::string_view name);
pref_key<float> FrontHeight(std::string_view name);
pref_key<float> BackHeight(std::string_view name);

// The model chosen for each parking vehicle type; its value names the rim keys below.
inline constexpr fixed_key<i32> CarID{"CarID"};
inline constexpr fixed_key<i32> BusID{"BusID"};
inline constexpr fixed_key<i32> TruckID{"TruckID"};
constexpr fixed_key<i32> ModelID(VehicleType type) {
    switch (type) {
        case VehicleType::Car: return CarID;
        case VehicleType::Bus: return BusID;
        case VehicleType::Truck: return TruckID;
    }
    return CarID;
}
// "Car"+model, "Bus"+model, "Truck"+model; holds parking_vehicle_owned when bought.
pref_key<i32> ParkingVehicleOwned(VehicleType type, int model);
inline constexpr i32 parking_vehicle_owned = 3;
// Holds first_run_done once the first run's set-up has happened.
inline constexpr fixed_key<i32> FirstRun{"FirstRun"};
inline constexpr i32 first_run_done = 3;
pref_key<i32> RingID(int car_id);           // (CarID value)+"RingID"
pref_key<i32> Ring(int car_id, int rim);    // (CarID value)+"Ring"+rim
pref_key<i32> Color(VehicleType type, int model);  // "CarColor"+model, "BusColor"+model, ...
inline constexpr fixed_key<i32> SelectedCarrr{"SelectedCarrr"};
pref_key<float> sd(int slot);  // "sd"+slot, slot 0..6

// Tuning: vehicle+"FrontBumperSelected" ..., car_name+"_FrontBumper_"+index ...
pref_key<i32> PartSelected(TuningPart part, int vehicle);
pref_key<i32> PartOwned(std::string_view car_name, TuningPart part, int index);
inline pref_key<i32> FrontBumperSelected(int vehicle) { return PartSelected(TuningPart::FrontBumper, vehicle); }
inline pref_key<i32> RearBumperSelected(int vehicle) { return PartSelected(TuningPart::RearBumper, vehicle); }
inline pref_key<i32> SideSkirtSelected(int vehicle) { return PartSelected(TuningPart::SideSkirt, vehicle); }
inline pref_key<i32> HoodSelected(int vehicle) { return PartSelected(TuningPart::Hood, vehicle); }
inline pref_key<i32> RoofSelected(int vehicle) { return PartSelected(TuningPart::Roof, vehicle); }
inline pref_key<i32> SpoilerSelected(int vehicle) { return PartSelected(TuningPart::Spoiler, vehicle); }
inline pref_key<i32> WheelSelected(int vehicle) { return PartSelected(TuningPart::Wheel, vehicle); }

// Paint, per showroom vehicle: vehicle+"RedMat" and so on.
inline constexpr fixed_key<i32> ColorChange{"ColorChange"};
pref_key<float> RedMat(int vehicle);
pref_key<float> GreenMat(int vehicle);
pref_key<float> BlueMat(int vehicle);
pref_key<float> GlossMat(int vehicle);  // every reader falls back to 0.95, so the key carries it
pref_key<float> MetalMat(int vehicle);
pref_key<i32> Livery(int vehicle);
pref_key<float> GlassR(int vehicle);
pref_key<float> GlassG(int vehicle);
pref_key<float> GlassB(int vehicle);
pref_key<float> GlassA(int vehicle);  // every reader falls back to 1.0, so the key carries it
pref_key<float> neonR(int vehicle);
pref_key<float> neonG(int vehicle);
pref_key<float> neonB(int vehicle);
pref_key<float> wheel1R(int vehicle);
pref_key<float> wheel1G(int vehicle);
pref_key<float> wheel1B(int vehicle);
pref_key<float> wheel2R(int vehicle);
pref_key<float> wheel2G(int vehicle);
pref_key<float> wheel2B(int vehicle);
pref_key<float> smokeR(int vehicle);
pref_key<float> smokeG(int vehicle);
pref_key<float> smokeB(int vehicle);

// Settings
inline constexpr fixed_key<i32> QualitySettings{"QualitySettings"};
inline constexpr fixed_key<float> Sensitivity{"Sensitivity"};
inline constexpr fixed_key<std::string> ControlMode{"ControlMode"};  // "Buttons", "Accel" or "Str"
inline constexpr fixed_key<i32> VibrationActive{"VibrationActive"};
inline constexpr fixed_key<i32> AudioActive{"AudioActive"};
inline constexpr fixed_key<i32> MusicActive{"MusicActive"};
inline constexpr fixed_key<i32> Sound{"Sound"};
inline constexpr fixed_key<i32> Bloom{"Bloom"};
inline constexpr fixed_key<i32> AmbientSound{"AmbientSound"};
inline constexpr fixed_key<i32> Sea{"Sea"};
inline constexpr fixed_key<i32> Resolution{"Resolution"};
inline constexpr fixed_key<i32> Quality{"Quality"};
inline constexpr fixed_key<i32> FullScreen{"FullScreen"};
inline constexpr fixed_key<std::string> PLayerName{"PLayerName"};
inline constexpr fixed_key<i32> amplifyColor{"amplifyColor"};
inline constexpr fixed_key<i32> SunMod{"SunMod"};
inline constexpr fixed_key<i32> NightMode{"NightMode"};
inline constexpr fixed_key<i32> CompnayFounded{"CompnayFounded"};
inline constexpr fixed_key<std::string> CompnayName{"CompnayName"};

// Ads
inline constexpr fixed_key<i32> RemoveAds{"RemoveAds"};
pref_key<i32> alındı(int product);  // product+"alındı"

}  // namespace keys
}  // namespace game
