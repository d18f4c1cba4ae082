/*
 * Builds the text of store keys that depend on a number or name, and screens floats read from the
 * store. Each key function joins its parts into one string and returns it with the value type and,
 * for a few keys, a missing value other than zero. The joined text is the entry's whole identity
 * in the store: changing a word, an underscore or the order of parts makes values saved earlier
 * unreachable. Nothing here reads or writes the store; that is left to the read and write
 * templates, which call finite_or_fallback for float keys.
 */
#include "game/state/keys.h"

#include <cmath>
#include <cstdio>

#include "engine/log.h"

namespace game {
namespace {

// At six significant digits the longest float text, such as -1.17549e-38, fits the buffer with
// room to spare; NaN and infinities print as words.
std::string shown(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

// The fallback is returned without a check of its own, so callers must pass a finite one.
float finite_or_fallback(std::string_view key, float stored, float fallback) {
    if (std::isfinite(stored)) return stored;
    engine::debug_log::error("Corrupt stored value for " + std::string(key) + ": " + shown(stored) +
                             " is not a finite number; using " + shown(fallback));
    return fallback;
}

}  // namespace game

namespace game::keys {
namespace {

// Literals, strings and views take this overload and integers the next. A lone char would be
// promoted to int and written as its numeric code, so separators are passed as strings.
void append(std::string& out, std::string_view part) { out.append(part); }
void append(std::string& out, int number) { out.append(std::to_string(number)); }

// Plain concatenation; numbers in decimal with no leading zeros.
template <class... Parts>
std::string join(const Parts&... parts) {
    // The comma fold appends strictly left to right, so argument order is text order.
    std::string out;
    (append(out, parts), ...);
    return out;
}

}  // namespace

pref_key<float> BestTime(int level) { return {join("BestTime", level)}; }
pref_key<i32> LevelStar(int level) { return {join("LevelStar", level)}; }
// Minutes and seconds for one type and level are two entries: a car at level 4 uses CarMinutes4
// and CarSeconds4.
pref_key<float> Minutes(VehicleType type, int level) {
    return {join(key_prefix(type), "Minutes", level)};
}
pref_key<float> Seconds(VehicleType type, int level) {
    return {join(key_prefix(type), "Seconds", level)};
}

pref_key<i32> BoughtVehicle(int vehicle) { return {join("BoughtVehicle", vehicle)}; }
pref_key<std::string> VehicleWheelsColor(int vehicle) { return {join("VehicleWheelsColor", vehicle)}; }
pref_key<std::string> VehicleSmokeColor(int vehicle) { return {join("VehicleSmokeColor", vehicle)}; }

// From here the number comes first: car 2 gives 2CarUnlocked, whereas BoughtVehicle above puts it
// last.
pref_key<i32> CarUnlocked(int car) { return {join(car, "CarUnlocked")}; }
pref_key<i32> TrackUnlocked(int track) { return {join(track, "TrackUnlocked")}; }
pref_key<i32> TrackScore(int track) { return {join(track, "TrackScore")}; }
// The second initializer is the missing value, so a plain read of an absent entry gives 100, not
// 0.
pref_key<float> CarLife(std::string_view car_name) { return {join(car_name, "_Life"), 100.0f}; }

// Keyed by car number, unlike the next two, which take the car's name. The trailing underscore has
// nothing after it but is part of the stored name: car 2 with Turbo gives 2_TurboLevelSelected_.
pref_key<i32> LevelSelected(Upgrade upgrade, int car) {
    return {join(car, "_", upgrade_word(upgrade), "LevelSelected_")};
}
pref_key<i32> Unlocked(Upgrade upgrade, std::string_view car_name, int level) {
    return {join(car_name, "_", upgrade_word(upgrade), "Unlocked_", level)};
}
pref_key<float> Stats(Upgrade upgrade, std::string_view car_name) {
    return {join(car_name, "_", upgrade_word(upgrade), "Stats")};
}

// The name is joined unchecked, so writer and reader must pass exactly the same string.
pref_key<float> FrontCamber(std::string_view name) { return {join(name, "_FrontCamber")}; }
pref_key<float> BackCamber(std::string_view name) { return {join(name, "_BackCamber")}; }
pref_key<float> FrontOffset(std::string_view name) { return {join(name, "_FrontOffset")}; }
pref_key<float> BackOffset(std::string_view name) { return {join(name, "_BackOffset")}; }
pref_key<float> FrontHeight(std::string_view name) { return {join(name, "_FrontHeight")}; }
pref_key<float> BackHeight(std::string_view name) { return {join(name, "_BackHeight")}; }

// The model number follows the prefix directly: car model 3 is Car3, which can't clash with fixed
// names such as CarID, where a letter follows.
pref_key<i32> ParkingVehicleOwned(VehicleType type, int model) { return {join(key_prefix(type), model)}; }
pref_key<i32> RingID(int car_id) { return {join(car_id, "RingID")}; }
// The rim number ends the text, so car 1 with rim 2 gives 1Ring2, distinct from 1RingID.
pref_key<i32> Ring(int car_id, int rim) { return {join(car_id, "Ring", rim)}; }
pref_key<i32> Color(VehicleType type, int model) { return {join(key_prefix(type), "Color", model)}; }
pref_key<float> sd(int slot) { return {join("sd", slot)}; }

pref_key<i32> PartSelected(TuningPart part, int vehicle) { return {join(vehicle, selected_word(part))}; }
// The owned words bring their own underscores and may be spelled differently from the selected
// ones: Wheel is stored as Wheels here, so index 1 ends in _Wheels_1.
pref_key<i32> PartOwned(std::string_view car_name, TuningPart part, int index) {
    return {join(car_name, owned_word(part), index)};
}

pref_key<float> RedMat(int vehicle) { return {join(vehicle, "RedMat")}; }
pref_key<float> GreenMat(int vehicle) { return {join(vehicle, "GreenMat")}; }
pref_key<float> BlueMat(int vehicle) { return {join(vehicle, "BlueMat")}; }
// The missing value also replaces a stored NaN or infinity when the key is read without an
// explicit fallback, so damaged gloss reads as 0.95.
pref_key<float> GlossMat(int vehicle) { return {join(vehicle, "GlossMat"), 0.95f}; }
pref_key<float> MetalMat(int vehicle) { return {join(vehicle, "MetalMat")}; }
pref_key<i32> Livery(int vehicle) { return {join(vehicle, "Livery")}; }
pref_key<float> GlassR(int vehicle) { return {join(vehicle, "GlassR")}; }
pref_key<float> GlassG(int vehicle) { return {join(vehicle, "GlassG")}; }
pref_key<float> GlassB(int vehicle) { return {join(vehicle, "GlassB")}; }
pref_key<float> GlassA(int vehicle) { return {join(vehicle, "GlassA"), 1.0f}; }
pref_key<float> neonR(int vehicle) { return {join(vehicle, "neonR")}; }
pref_key<float> neonG(int vehicle) { return {join(vehicle, "neonG")}; }
pref_key<float> neonB(int vehicle) { return {join(vehicle, "neonB")}; }
pref_key<float> wheel1R(int vehicle) { return {join(vehicle, "wheel1R")}; }
pref_key<float> wheel1G(int vehicle) { return {join(vehicle, "wheel1G")}; }
pref_key<float> wheel1B(int vehicle) { return {join(vehicle, "wheel1B")}; }
pref_key<float> wheel2R(int vehicle) { return {join(vehicle, "wheel2R")}; }
pref_key<float> wheel2G(int vehicle) { return {join(vehicle, "wheel2G")}; }
pref_key<float> wheel2B(int vehicle) { return {join(vehicle, "wheel2B")}; }
pref_key<float> smokeR(int vehicle) { return {join(vehicle, "smokeR")}; }
pref_key<float> smokeG(int vehicle) { return {join(vehicle, "smokeG")}; }
pref_key<float> smokeB(int vehicle) { return {join(vehicle, "smokeB")}; }

// The word isn't ASCII, so the key's bytes depend on the encoding the compiler uses for string
// literals; a change there would change the key.
pref_key<i32> alındı(int product) { return {join(product, "alındı")}; }

}  // namespace game::keys
