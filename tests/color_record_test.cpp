/*
 * Checks how a colour is kept as text in the store: a kind byte of 0 and four little-endian
 * floats, 17 bytes in all, written as Base64. The codec is tested first because SetColor and
 * GetColor depend on it. The colour tests then write through SetColor, or put hand-built records
 * straight into the store, and read them back with GetColor. They also count the log lines, so a
 * record that is reported and one that is quietly read as transparent black are told apart.
 */
#include "game/state/color_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/store.h"
#include "game/state/base64.h"

namespace {

using bytes = std::vector<std::uint8_t>;

// Copies the characters without a terminator, so "" gives an empty block.
bytes text_bytes(std::string_view text) { return bytes(text.begin(), text.end()); }

// A record block built by hand, independent of SetColor: kind byte, then little-endian floats.
std::string record(std::uint8_t kind, const std::vector<float>& floats) {
    // Shifting takes the low byte first whatever the machine's own byte order: 1.0f is 3F800000
    // and is stored as 00 00 80 3F.
    bytes block{kind};
    for (float f : floats) {
        auto bits = std::bit_cast<std::uint32_t>(f);
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return game::base64_encode(block);
}

// Compares bits because == on floats treats -0 and 0 as equal and would miss a lost sign.
bool same_bits(engine::color a, engine::color b) {
    return std::bit_cast<std::uint32_t>(a.r) == std::bit_cast<std::uint32_t>(b.r) &&
           std::bit_cast<std::uint32_t>(a.g) == std::bit_cast<std::uint32_t>(b.g) &&
           std::bit_cast<std::uint32_t>(a.b) == std::bit_cast<std::uint32_t>(b.b) &&
           std::bit_cast<std::uint32_t>(a.a) == std::bit_cast<std::uint32_t>(b.a);
}

TEST(Base64, MatchesTheStandardVectorsBothWays) {
    struct row { std::string_view plain, encoded; };
    // The lengths cover the three endings: one byte left over gives two padding characters, two
    // give one, and three give none. Empty text must decode to an empty block, which is different
    // from the nullopt of a failure.
    const row rows[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},     {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& r : rows) {
        EXPECT_EQ(game::base64_encode(text_bytes(r.plain)), r.encoded);
        EXPECT_EQ(game::base64_decode(r.encoded), std::optional(text_bytes(r.plain))) << r.encoded;
    }
    bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(game::base64_decode(game::base64_encode(all)), std::optional(all));
}

TEST(Base64, RejectsEverythingOutsideTheStrictForm) {
    // With two padding characters the low four bits of the second character are unused: "g" is 32
    // and leaves them zero, but "h" is 33 and sets one. The last entry needs its explicit length,
    // since a plain literal would end at the zero byte.
    const std::string_view invalid[] = {
        "Zg",        // length not a multiple of 4
        "Zg=",       // padding cut short
        "Z===",      // three padding characters
        "====",      // padding only
        "Zg=a",      // data after padding
        "Zg==Zm8=",  // padding in the middle
        "Zh==",      // unused bits set
        "Zm9=",      // unused bits set
        "Zm 9",      // whitespace
        "Zm9v\n",    // trailing newline
        "Zm-_",      // URL-safe alphabet
        std::string_view("Zm\0v", 4),
    };
    for (auto text : invalid) EXPECT_EQ(game::base64_decode(text), std::nullopt) << text;
}

class ColorRecord : public ::testing::Test {
protected:
    // The log is shared by the whole process, so lines from earlier tests would spoil the counts
    // below. The store needs no clearing, as each test gets its own.
    void SetUp() override { engine::debug_log::clear(); }
    engine::store store;
};

TEST_F(ColorRecord, OpaqueWhiteHasItsKnownEncodingAndRoundTrips) {
    EXPECT_TRUE(game::SetColor(store, "VehicleWheelsColor0", {1, 1, 1, 1}));
    std::string text = store.get_string("VehicleWheelsColor0");
    EXPECT_EQ(text, "AAAAgD8AAIA/AACAPwAAgD8=");
    // 17 bytes fill five groups of three and leave two over, so the text has 6 * 4 = 24 characters
    // and a single padding character at index 23.
    EXPECT_EQ(text.size(), 24u);
    EXPECT_EQ(text.find('='), 23u);
    EXPECT_EQ(game::GetColor(store, "VehicleWheelsColor0"), (engine::color{1, 1, 1, 1}));
}

TEST_F(ColorRecord, ChannelsLandInOrderAsLittleEndianFloats) {
    game::SetColor(store, "k", {0.5f, -2.0f, 0.0f, 1.0f});
    // 0.5 = 3F000000, -2 = C0000000, 0 = 0, 1 = 3F800000
    const bytes expected{0, 0, 0, 0, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F};
    EXPECT_EQ(game::base64_decode(store.get_string("k")), std::optional(expected));
}

TEST_F(ColorRecord, RoundTripsEveryFiniteBitPattern) {
    // Includes negative zero, subnormal numbers, the largest negative finite float and 255: values
    // are kept as they are, neither rounded nor limited to the range 0 to 1.
    const engine::color colors[] = {
        {0.1f, 0.2f, 0.3f, 0.4f},
        {-0.0f, 1e-40f, 3.4e38f, -1.5f},
        {std::bit_cast<float>(0x00000001u), std::bit_cast<float>(0xFF7FFFFFu), 0.999999f, 255.0f},
    };
    for (auto c : colors) {
        EXPECT_TRUE(game::SetColor(store, "c", c));
        EXPECT_EQ(store.get_string("c").size(), 24u);
        EXPECT_TRUE(same_bits(game::GetColor(store, "c"), c));
    }
}

// A NaN or infinite channel is no colour: stored, it is a bad record; to be stored, it is refused
// and the colour stored before stays.
TEST_F(ColorRecord, NonFiniteChannelsAreBadRecordsAndAreNotWritten) {
    const float nan = std::bit_cast<float>(0x7FC00001u), inf = std::bit_cast<float>(0x7F800000u);
    const engine::color bad[] = {{nan, 0.5f, 0.5f, 1}, {0.5f, inf, 0.5f, 1}, {0.5f, 0.5f, -inf, 1}, {1, 1, 1, nan}};
    for (auto c : bad) {
        engine::debug_log::clear();
        // Written past SetColor, which would refuse the value, so that GetColor meets a non-finite
        // channel in the store.
        store.set_string("k", record(0, {c.r, c.g, c.b, c.a}));
        EXPECT_EQ(game::GetColor(store, "k"), engine::color{});
        ASSERT_EQ(engine::debug_log::lines().size(), 1u);
        EXPECT_EQ(engine::debug_log::lines()[0].text, "Corrupt preference file for k");

        // Puts a good colour in place first, so the check after the refusal can tell "left alone"
        // from "erased".
        game::SetColor(store, "w", {0.25f, 0.5f, 0.75f, 1});
        EXPECT_FALSE(game::SetColor(store, "w", c));
        EXPECT_EQ(game::GetColor(store, "w"), (engine::color{0.25f, 0.5f, 0.75f, 1}));
    }
    // Floats past the fourth are not read, whatever they hold.
    store.set_string("k", record(0, {0.25f, 0.5f, 0.75f, 1.0f, nan}));
    EXPECT_EQ(game::GetColor(store, "k"), (engine::color{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(ColorRecord, BadRecordsReadAsTransparentBlackAndStayAsTheyAre) {
    const std::string corrupt = "Corrupt preference file for k";
    const std::string wrong_kind = "k is not a Float array";
    struct row {
        const char* what;
        std::string stored;
        std::string log;  // the one error line expected, or none
    };
    // The length is checked before the kind: 16 bytes of 0x11 leave 15 after the first, no whole
    // number of floats, and count as corrupt although 0x11 is not the float kind either. Cutting
    // at 20 characters keeps valid Base64 of 15 bytes, so that row fails on its length alone. A
    // float array with fewer than four entries is well formed and gives no log line.
    const row rows[] = {
        {"16 bytes: no kind byte before four floats", game::base64_encode(bytes(16, 0x11)), corrupt},
        {"floats cut short", record(0, {1, 1, 1, 1}).substr(0, 20), corrupt},
        {"not Base64", "not base64!", corrupt},
        {"Base64 with whitespace", "AAAA gD8AAIA/AACAPwAAgD8=", corrupt},
        {"empty text: no bytes at all", "", corrupt},
        {"array of another kind", record(1, {1, 1, 1, 1}), wrong_kind},
        {"kind byte alone", record(2, {}), wrong_kind},
        {"no floats", record(0, {}), ""},
        {"three floats", record(0, {1, 1, 1}), ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        engine::debug_log::clear();
        store.set_string("k", r.stored);
        EXPECT_EQ(game::GetColor(store, "k"), engine::color{});
        std::vector<engine::log_line> expected;
        if (!r.log.empty()) expected.push_back({engine::log_level::error, r.log});
        // Stops the test on a mismatch, so the loop below cannot index past the end of the log.
        ASSERT_EQ(engine::debug_log::lines().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(engine::debug_log::lines()[i].level, expected[i].level);
            EXPECT_EQ(engine::debug_log::lines()[i].text, expected[i].text);
        }
        // Reading must not repair or erase a bad record.
        EXPECT_EQ(store.get_string("k"), r.stored);
    }
}

TEST_F(ColorRecord, FloatsPastTheFourthAreIgnored) {
    store.set_string("k", record(0, {0.25f, 0.5f, 0.75f, 1.0f, 9.0f, 8.0f}));
    EXPECT_EQ(game::GetColor(store, "k"), (engine::color{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(engine::debug_log::lines().empty());
}

TEST_F(ColorRecord, MissingKeyIsTransparentBlackWithoutALogLine) {
    // Unlike a key that holds empty text, which is reported as corrupt, a key that does not exist
    // is a normal case. Reading it must not create it.
    EXPECT_EQ(game::GetColor(store, "VehicleSmokeColor3"), engine::color{});
    EXPECT_FALSE(store.has_key("VehicleSmokeColor3"));
    EXPECT_TRUE(engine::debug_log::lines().empty());
}

}  // namespace
