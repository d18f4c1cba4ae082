/*
 * Checks the typed keys under which game values are stored: the text they carry, the value type
 * they admit, and what reading and writing through them does to an engine::store. The type rules
 * are static_asserts, so breaking one stops the build instead of failing a test. The texts are
 * compared with literals written out in full, because a changed spelling would address a different
 * stored row. The reading tests start from a fresh store and follow a value from game::write or a
 * raw setter through game::read to the result, the fallback and the log. The log is static, so
 * tests that look at its lines clear it first.
 */
#include "game/state/keys.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log.h"
#include "engine/store.h"
#include "game/state/vehicle_type.h"

namespace {

using game::TuningPart;
using game::Upgrade;
using game::VehicleType;
namespace keys = game::keys;

// Fixed keys are compile-time constants, and the per-type ones pick among them.
static_assert(keys::LevelID(VehicleType::Bus).text == "BusLevelID");
static_assert(keys::LevelNum(VehicleType::Truck).text == "TruckLevelNum");
// The builder's name is not part of the text: ModelID gives "CarID", not "CarModelID".
static_assert(keys::ModelID(VehicleType::Car).text == "CarID");
// The value_type ties a key to one kind of stored value; changing it would make existing rows be
// read as another kind.
static_assert(std::is_same_v<decltype(keys::SavedFuel)::value_type, float>);
static_assert(std::is_same_v<decltype(keys::ControlMode)::value_type, std::string>);
// Minutes are stored as a float although the name suggests a whole number.
static_assert(std::is_same_v<decltype(keys::Minutes(VehicleType::Car, 0))::value_type, float>);
static_assert(std::is_same_v<decltype(keys::alındı(0))::value_type, std::int32_t>);
// A number of the other kind is refused rather than silently converted.
static_assert(!game::value_for<float, decltype(keys::GameScore)>);
static_assert(!game::value_for<int, decltype(keys::Sensitivity)>);
// A string key takes a plain literal, so callers can pass "Buttons" without building a
// std::string.
static_assert(game::value_for<const char*, decltype(keys::ControlMode)>);

// Pins the text of the builders that put a number, a vehicle type or a car name into a key.
TEST(Keys, BuildersGiveTheExactStoredText) {
    // The built text is owned, since numbered keys are put together at run time and the key object
    // is gone once the row is made. The per-type keys need an explicit std::string because their
    // text is not one already.
    struct row {
        std::string built;
        std::string_view expected;
    };
    // The place of the number differs between families, so no pattern can be carried over from one
    // to another: "BestTime12" has it last, "7TrackScore" first, "4Ring11" puts one argument on
    // each side, and "2_EngineLevelSelected_" keeps a trailing underscore. In "1wheel2R" the 1 is
    // the argument and the 2 belongs to the name. The Wheel part is stored in the plural,
    // "Sedan_Wheels_10", though its selection key is "1WheelSelected". Two-digit arguments show
    // that numbers are written in full.
    const row rows[] = {
        {keys::BoughtVehicle(0).text, "BoughtVehicle0"},
        {keys::BoughtVehicle(10).text, "BoughtVehicle10"},
        {keys::CarUnlocked(3).text, "3CarUnlocked"},
        {keys::TrackUnlocked(0).text, "0TrackUnlocked"},
        {keys::TrackScore(7).text, "7TrackScore"},
        {keys::BestTime(12).text, "BestTime12"},
        {keys::LevelStar(105).text, "LevelStar105"},
        {keys::alındı(2).text, "2alındı"},
        {std::string(keys::LevelID(VehicleType::Bus).text), "BusLevelID"},
        {std::string(keys::LevelNum(VehicleType::Car).text), "CarLevelNum"},
        {std::string(keys::ModelID(VehicleType::Truck).text), "TruckID"},
        {keys::Minutes(VehicleType::Truck, 4).text, "TruckMinutes4"},
        {keys::Seconds(VehicleType::Car, 20).text, "CarSeconds20"},
        {keys::ParkingVehicleOwned(VehicleType::Bus, 2).text, "Bus2"},
        {keys::ParkingVehicleOwned(VehicleType::Truck, 0).text, "Truck0"},
        {keys::Color(VehicleType::Car, 5).text, "CarColor5"},
        {keys::Color(VehicleType::Truck, 1).text, "TruckColor1"},
        {keys::RingID(4).text, "4RingID"},
        {keys::Ring(4, 11).text, "4Ring11"},
        {keys::sd(6).text, "sd6"},
        {keys::VehicleWheelsColor(1).text, "VehicleWheelsColor1"},
        {keys::VehicleSmokeColor(0).text, "VehicleSmokeColor0"},
        {keys::CarLife("Sedan").text, "Sedan_Life"},
        {keys::EngineLevelSelected(2).text, "2_EngineLevelSelected_"},
        {keys::TurboLevelSelected(0).text, "0_TurboLevelSelected_"},
        {keys::BrakeLevelSelected(13).text, "13_BrakeLevelSelected_"},
        {keys::EngineUnlocked("Sedan", 3).text, "Sedan_EngineUnlocked_3"},
        {keys::TurboUnlocked("Sedan", 0).text, "Sedan_TurboUnlocked_0"},
        {keys::BrakeUnlocked("Pickup", 12).text, "Pickup_BrakeUnlocked_12"},
        {keys::EngineStats("Sedan").text, "Sedan_EngineStats"},
        {keys::TurboStats("Sedan").text, "Sedan_TurboStats"},
        {keys::BrakeStats("Sedan").text, "Sedan_BrakeStats"},
        {keys::FrontCamber("Rally").text, "Rally_FrontCamber"},
        {keys::BackCamber("Rally").text, "Rally_BackCamber"},
        {keys::FrontOffset("Rally").text, "Rally_FrontOffset"},
        {keys::BackOffset("Rally").text, "Rally_BackOffset"},
        {keys::FrontHeight("Rally").text, "Rally_FrontHeight"},
        {keys::BackHeight("Rally").text, "Rally_BackHeight"},
        {keys::FrontBumperSelected(1).text, "1FrontBumperSelected"},
        {keys::RearBumperSelected(1).text, "1RearBumperSelected"},
        {keys::SideSkirtSelected(1).text, "1SideSkirtSelected"},
        {keys::HoodSelected(1).text, "1HoodSelected"},
        {keys::RoofSelected(1).text, "1RoofSelected"},
        {keys::SpoilerSelected(1).text, "1SpoilerSelected"},
        {keys::WheelSelected(1).text, "1WheelSelected"},
        {keys::PartOwned("Sedan", TuningPart::FrontBumper, 2).text, "Sedan_FrontBumper_2"},
        {keys::PartOwned("Sedan", TuningPart::RearBumper, 0).text, "Sedan_RearBumper_0"},
        {keys::PartOwned("Sedan", TuningPart::SideSkirt, 1).text, "Sedan_SideSkirt_1"},
        {keys::PartOwned("Sedan", TuningPart::Hood, 1).text, "Sedan_Hood_1"},
        {keys::PartOwned("Sedan", TuningPart::Roof, 1).text, "Sedan_Roof_1"},
        {keys::PartOwned("Sedan", TuningPart::Spoiler, 1).text, "Sedan_Spoiler_1"},
        {keys::PartOwned("Sedan", TuningPart::Wheel, 10).text, "Sedan_Wheels_10"},
        {keys::RedMat(0).text, "0RedMat"},
        {keys::GreenMat(0).text, "0GreenMat"},
        {keys::BlueMat(0).text, "0BlueMat"},
        {keys::GlossMat(3).text, "3GlossMat"},
        {keys::MetalMat(3).text, "3MetalMat"},
        {keys::Livery(3).text, "3Livery"},
        {keys::GlassR(2).text, "2GlassR"},
        {keys::GlassG(2).text, "2GlassG"},
        {keys::GlassB(2).text, "2GlassB"},
        {keys::GlassA(2).text, "2GlassA"},
        {keys::neonR(1).text, "1neonR"},
        {keys::neonG(1).text, "1neonG"},
        {keys::neonB(1).text, "1neonB"},
        {keys::wheel1R(1).text, "1wheel1R"},
        {keys::wheel1G(1).text, "1wheel1G"},
        {keys::wheel1B(1).text, "1wheel1B"},
        {keys::wheel2R(1).text, "1wheel2R"},
        {keys::wheel2G(1).text, "1wheel2G"},
        {keys::wheel2B(1).text, "1wheel2B"},
        {keys::smokeR(1).text, "1smokeR"},
        {keys::smokeG(1).text, "1smokeG"},
        {keys::smokeB(1).text, "1smokeB"},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the others.
    for (const auto& r : rows) EXPECT_EQ(r.built, r.expected);
}

TEST(Keys, FixedKeysCarryTheDesignSpelling) {
    // The odd spellings are the stored ones; a "fix" here would lose every player's saved value.
    const std::string_view rows[][2] = {
        {keys::GecisSayı.text, "GecisSayı"},
        {keys::CurrentLevelUnlockednight.text, "CurrentLevelUnlockednight"},
        {keys::SelectedCarrr.text, "SelectedCarrr"},
        {keys::PLayerName.text, "PLayerName"},
        {keys::CompnayFounded.text, "CompnayFounded"},
        {keys::CompnayName.text, "CompnayName"},
        {keys::amplifyColor.text, "amplifyColor"},
        {keys::fuelget.text, "fuelget"},
        {keys::GameScore.text, "GameScore"},
        {keys::QualitySettings.text, "QualitySettings"},
    };
    for (const auto& r : rows) EXPECT_EQ(r[0], r[1]);
    // "GecisSay" is 8 bytes, so the key must be 10. The comparison above has both spellings from
    // the same build and could still match if the letter were encoded differently; the byte count
    // pins the encoding.
    EXPECT_EQ(keys::GecisSayı.text.size(), std::string_view("GecisSay").size() + 2);  // 'ı' is two UTF-8 bytes
}

// Goes through an empty store first, then writes and reads again, so both the fallback and the
// stored value are seen for the same keys.
TEST(Keys, ReadUsesTheKeysMissingValueOrTheReadersFallback) {
    engine::store store;
    // Missing values every reader shares live in the key.
    EXPECT_FLOAT_EQ(game::read(store, keys::GlossMat(0)), 0.95f);
    EXPECT_FLOAT_EQ(game::read(store, keys::GlassA(0)), 1.0f);
    // An unset car life reads as full, 100, and not as 0.
    EXPECT_FLOAT_EQ(game::read(store, keys::CarLife("Sedan")), 100.0f);
    // The glass colour channels fall back to 0 while alpha, above, falls back to 1.
    EXPECT_FLOAT_EQ(game::read(store, keys::GlassR(0)), 0.0f);
    EXPECT_EQ(game::read(store, keys::ControlMode), "");
    // Money's fallback is each reader's own.
    EXPECT_EQ(game::read(store, keys::Money), 0);
    // The third argument replaces the key's own missing value for this one read; the read without
    // it gave 0.
    EXPECT_EQ(game::read(store, keys::Money, 50000), 50000);
    EXPECT_EQ(game::read(store, keys::ControlMode, "Buttons"), "Buttons");
    // The reads above must not write their fallback into the store, or a later reader with another
    // fallback would get the first one's.
    EXPECT_FALSE(game::has(store, keys::Money));

    game::write(store, keys::Money, 1234);
    game::write(store, keys::GlossMat(0), 0.25f);
    game::write(store, keys::ControlMode, "Accel");
    game::write(store, keys::alındı(2), 1);
    EXPECT_TRUE(game::has(store, keys::Money));
    // Once a value is stored it wins over any fallback: 1234, not 50000.
    EXPECT_EQ(game::read(store, keys::Money, 50000), 1234);
    EXPECT_FLOAT_EQ(game::read(store, keys::GlossMat(0)), 0.25f);
    // Index 1 was never written and still gives the missing value, so the write to index 0 stayed
    // in its own row.
    EXPECT_FLOAT_EQ(game::read(store, keys::GlossMat(1)), 0.95f);
    EXPECT_EQ(game::read(store, keys::ControlMode, "Buttons"), "Accel");
    // The helpers reach the very rows the text names.
    EXPECT_EQ(store.get_int("Money"), 1234);
    // Read back by raw text, so the key's typed path and the plain store are shown to meet in the
    // same row, non-ASCII letters included.
    EXPECT_EQ(store.get_int("2alındı"), 1);
    EXPECT_EQ(store.get_string("ControlMode"), "Accel");
    EXPECT_FLOAT_EQ(store.get_float("0GlossMat"), 0.25f);
}

// The name labels the test; the stored float is what gets planted in the store.
struct damaged_float {
    const char* name;
    float stored;
};
// Found by GoogleTest through the struct's namespace. Without it the parameter would be printed as
// raw bytes, which include a pointer.
void PrintTo(const damaged_float& d, std::ostream* os) { *os << d.name; }

class KeysDamagedFloat : public ::testing::TestWithParam<damaged_float> {};

// A float no game value is ever meant to be reads as the key's missing value (or the reader's
// fallback) with one error line, for every float key; the stored row is left as it was.
TEST_P(KeysDamagedFloat, ReadsAsTheFallbackWithALogLineAndStaysStored) {
    engine::debug_log::clear();
    engine::store store;
    // Planted with the store's own setter, so the damage is in place before game::read sees it.
    store.set_float("SavedFuel", GetParam().stored);
    store.set_float("0GlossMat", GetParam().stored);
    // Three reads follow, each of a damaged row, and each must log once; that is where the count
    // of 3 below comes from.
    EXPECT_EQ(game::read(store, keys::SavedFuel), 0.0f);
    EXPECT_EQ(game::read(store, keys::SavedFuel, 50.0f), 50.0f);
    EXPECT_EQ(game::read(store, keys::GlossMat(0)), 0.95f);
    const auto& lines = engine::debug_log::lines();
    // ASSERT, because the checks below index into the lines and would run past the end if fewer
    // were logged.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, engine::log_level::error);
    // rfind with position 0 matches only at the start, so the line must begin with this text.
    EXPECT_EQ(lines[0].text.rfind("Corrupt stored value for SavedFuel: ", 0), 0u) << lines[0].text;
    EXPECT_NE(lines[2].text.find("0GlossMat"), std::string::npos);
    // The third line belongs to the GlossMat read and must name the value used instead, so the log
    // tells what the game went on with.
    EXPECT_NE(lines[2].text.find("using 0.95"), std::string::npos) << lines[2].text;
    EXPECT_TRUE(store.has_key("SavedFuel")) << "a damaged value is not erased by a read";
}

// Parameter names become part of the test names, where GoogleTest allows letters, digits and
// underscores, hence "PlusInfinity" instead of a sign.
INSTANTIATE_TEST_SUITE_P(Values, KeysDamagedFloat,
                         ::testing::Values(damaged_float{"NaN", std::numeric_limits<float>::quiet_NaN()},
                                           damaged_float{"PlusInfinity", std::numeric_limits<float>::infinity()},
                                           damaged_float{"MinusInfinity", -std::numeric_limits<float>::infinity()}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the damaged values: being finite is enough to be accepted, with no range
// check on size.
TEST(Keys, FiniteFloatsReadAsStoredHoweverLarge) {
    engine::debug_log::clear();
    engine::store store;
    // Covers both ends of the float range, from the largest value down to the smallest above zero.
    // Negative zero compares equal to zero, so its sign is not checked.
    for (float v : {-1e38f, std::numeric_limits<float>::max(), -0.0f, std::numeric_limits<float>::denorm_min()}) {
        store.set_float("SavedFuel", v);
        EXPECT_EQ(game::read(store, keys::SavedFuel), v);
    }
    // Not a single line may be logged, so an accepted value causes no false alarm.
    EXPECT_TRUE(engine::debug_log::lines().empty());
}

}  // namespace
