// The runner's parse step: how a line splits into words, and which arguments are numbers the
// runner can honour. Whatever it cannot honour is a malformed line, never a silent change.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/script_parser.h"
#include "app/script_runner.h"

namespace {

using strings = std::vector<std::string>;

// Each test here feeds literal words or lines straight to the parse functions and compares the
// returned value, so no script is ever played. The tests go from splitting a line into words,
// through single lines and single numbers, to a whole script and the frame count a wait comes to.
// Most are tables of cases, and SCOPED_TRACE puts the failing entry into the message.
class ScriptParser : public ::testing::Test {
protected:
    // gtest calls this once before the suite's first test, not before each one, so the
    // registration is shared by all the tests on this fixture.
    static void SetUpTestSuite() { app::register_all_types(); }
};

// Quotes group words and are dropped from the result, so "" still yields one empty word. A #
// outside quotes ends the line, which is why the open quote inside the comment does no harm.
TEST_F(ScriptParser, WordsSplitOnSpacesAndQuotesKeepThemUntilClosed) {
    struct {
        const char* line;
        // An empty list means the line holds nothing to do, while nullopt means a quote was never
        // closed. The comparison below keeps the two apart.
        std::optional<strings> words;
    } cases[] = {
        {"click Canvas/MainMenu/Showroom", strings{"click", "Canvas/MainMenu/Showroom"}},
        {"  teleport \"Main Camera\"   1 2 3  ", strings{"teleport", "Main Camera", "1", "2", "3"}},
        {"store set K string \"\"", strings{"store", "set", "K", "string", ""}},
        {"frames 2 # a comment with \"an open quote", strings{"frames", "2"}},
        {"# only a comment", strings{}},
        {"", strings{}},
        {"click \"Canvas/MainMenu/Showroom", std::nullopt},
        {"type Canvas/Name \"Ayşe", std::nullopt},
        {"\"", std::nullopt},
        {"store set K string \"a b\" \"c", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(app::split_words(c.line), c.words);
    }
}

TEST_F(ScriptParser, NumbersTheRunnerCannotHonourMakeALineMalformed) {
    // Several entries sit one step past a limit whose last good value is in the well-formed table:
    // wait 604801 against 604800 (7 * 24 * 3600 seconds), frames 100000001 against 100000000.
    // Change a limit and both tables need the new edge. A range with its bounds swapped, such as 2
    // 1, is refused too.
    const char* malformed[] = {
        // Counts of frames and seconds of game time that overflow, or would run for ages.
        "wait 1e18", "wait 1e16", "wait 604801", "wait inf", "wait nan", "wait 1e999", "wait -1", "wait 5s", "wait 0x10",
        "wait +5", "wait \" 5\"", "frames 100000001", "frames 1e3", "frames 1.5", "frames -1", "frames 5x",
        "frames 99999999999999999999", "drive 1 0 1e18", "drive 1 0 nan", "drive nan 0 1", "brake 1e9", "brake inf",
        // Values out of the range of what they set.
        "slider Canvas/S 1e300", "slider Canvas/S nan", "teleport tag:Vehicle 1e6 0 0", "teleport tag:Vehicle 0 nan 0",
        "teleport tag:Vehicle 0 0 0 400", "teleport tag:Vehicle 0 0 0 inf", "store set K int 2147483648",
        "store set K int 1.5", "store set K float 1e39", "store set K float nan", "store set K float -inf",
        "expect store-range K 1 nan", "expect store-range K 0 1e999", "expect store-range K 2 1", "expect keys -1",
        "expect keys 1e3", "expect near tag:Vehicle 0 0 0 -1", "expect near tag:Vehicle 0 0 1e300 1",
        "expect timescale 1e9", "expect timescale nan", "expect speed 0 inf", "expect fuel nan 1", "expect rpm 0 1x",
        "expect fuel-burnt -1", "expect fuel-burnt nan", "controls mode 1.5", "controls mode 4", "controls wheel 1e9",
        "controls wheel nan", "controls tilt inf", "ads delay load 1e12", "ads delay show nan", "ads delay load 3601",
        "expect ads rewarded 1e3", "expect ads interstitials -1", "expect contacts 0", "expect contacts 2 1",
        "expect contacts -1 0", "expect contacts 0 1.5", "expect contacts 0 1e9", "record contact", "record contacts 1",
        // Open quotes.
        "click \"Canvas/MainMenu/Showroom", "expect text \"Canvas/X hello", "teleport \"Main Camera 0 0 0",
    };
    for (const char* line : malformed) {
        SCOPED_TRACE(line);
        // The 7 is an arbitrary line number. A refusal has to show both ways: no command, and an
        // error text to print.
        app::parsed_line p = app::parse_script_line(line, 7);
        EXPECT_FALSE(p.command);
        EXPECT_FALSE(p.error.empty());
    }
}

TEST_F(ScriptParser, WellFormedLinesCarryTheirNumbers) {
    struct {
        const char* line;
        // Only the arguments read as numbers, in the order written. A place name or a stored
        // string leaves the list empty even though the line is valid.
        std::vector<double> numbers;
    } cases[] = {
        {"wait 604800", {604800}},
        {"wait .5", {0.5}},
        {"wait 2.", {2}},
        {"frames 100000000", {100000000}},
        {"frames 0", {0}},
        {"drive -1 0.5 2.5", {-1, 0.5, 2.5}},
        {"brake 0", {0}},
        {"teleport tag:Vehicle 4 0 130 -90", {4, 0, 130, -90}},
        {"teleport tag:Vehicle FinishZone", {}},
        {"store set K int -2147483648", {-2147483648.0}},
        {"store set K float 3e38", {3e38}},
        {"store set K string \"a b\"", {}},
        {"expect store-range GameScore 20 120", {20, 120}},
        {"expect near \"Trailer1(Clone)\" 0 0 -3.2 0.5", {0, 0, -3.2, 0.5}},
        {"expect timescale 0", {0}},
        {"controls mode 3", {3}},
        {"controls wheel -720", {-720}},
        {"ads delay load 0.05", {0.05}},
        {"expect ads rewarded 2", {2}},
        {"expect fuel 29.9 30", {29.9, 30}},
        {"record contacts", {}},
        {"expect contacts 0 0", {0, 0}},
        {"expect contacts 1 100000000", {1, 100000000}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        app::parsed_line p = app::parse_script_line(c.line, 3);
        // This must be an ASSERT, since the next lines dereference the command.
        ASSERT_TRUE(p.command) << p.error;
        EXPECT_EQ(p.command->line, 3u);
        // The doubles are compared exactly, so 0.05 in a script must become the same double the
        // compiler makes of the literal 0.05.
        EXPECT_EQ(p.command->numbers, c.numbers);
    }
}

// Numbers are read the same with every compiler and standard library, and in every locale: what
// one build accepts another does too, to the same double.
TEST_F(ScriptParser, ANumberIsTheWholeWordAsTheCLocaleWritesIt) {
    // Passing the whole finite range as bounds leaves only the spelling and the limits of double
    // to decide. The bounds are inclusive, as the largest double itself is expected back.
    constexpr double max = std::numeric_limits<double>::max();
    struct {
        const char* word;
        std::optional<double> value;
    } cases[] = {
        {"0", 0.0}, {"-0", -0.0}, {"12", 12.0}, {"00012", 12.0}, {"1.", 1.0}, {".5", 0.5}, {"-.5", -0.5},
        {"1e5", 1e5}, {"1E5", 1e5}, {"1e+05", 1e5}, {"2.5e-3", 2.5e-3}, {"0e999999", 0.0},
        {"1.7976931348623157e308", max}, {"-1.7976931348623157e308", -max},
        {"4.9e-324", 4.9e-324}, {"1e-310", 1e-310},  // subnormals still count
        // Out of range for a double, over or under.
        {"1.8e308", std::nullopt}, {"1e999", std::nullopt}, {"-1e999", std::nullopt}, {"1e-400", std::nullopt},
        {"2e-324", std::nullopt}, {"0.000000001e-320", std::nullopt},
        // Not a number as written, or not only one.
        {"", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"-.", std::nullopt}, {"+1", std::nullopt},
        {" 1", std::nullopt}, {"1 ", std::nullopt}, {"--1", std::nullopt}, {"1e", std::nullopt},
        {"1e+", std::nullopt}, {"1e5.5", std::nullopt}, {"1..2", std::nullopt}, {"1,5", std::nullopt},
        {"0x10", std::nullopt}, {"0x1p3", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt},
        {"infinity", std::nullopt}, {"nan", std::nullopt}, {"nan(1)", std::nullopt}, {"e5", std::nullopt},
        {"5s", std::nullopt}, {"1\n", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.word);
        const std::optional<double> v = app::real_number(c.word, -max, max);
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (!v) continue;
        EXPECT_EQ(*v, *c.value);
        // -0.0 == 0.0 holds, so only the sign bit shows that "-0" kept its sign.
        EXPECT_EQ(std::signbit(*v), std::signbit(*c.value));
    }
    // A number written inside a longer buffer ends where the word ends.
    const std::string text = "12.5e1x";
    // The view covers "12.5e1" and the buffer goes on with an x. A reader that ran on past the
    // view's end would meet the x and refuse the word.
    EXPECT_EQ(app::real_number(std::string_view(text).substr(0, 6), -max, max), 125.0);
}

#if defined(__cpp_lib_to_chars)
// Where the standard library reads doubles itself, it accepts and refuses the same words, to the
// same values: random words from the characters numbers are made of.
TEST_F(ScriptParser, NumbersAgreeWithTheStandardLibrarysReading) {
    constexpr double max = std::numeric_limits<double>::max();
    // The fixed seed makes a failing word come back on the next run with the same standard
    // library.
    std::mt19937 rng(23);
    // Digits fill 25 of the 38 places, so that a fair share of the random words are real numbers
    // and not just refusals.
    const std::string alphabet = "0123456789012345678900000.-+eEinfaxp ,";
    std::uniform_int_distribution<std::size_t> length(0, 12), pick(0, alphabet.size() - 1);
    for (int n = 0; n < 200000; ++n) {
        std::string word(length(rng), ' ');
        for (char& ch : word) ch = alphabet[pick(rng)];
        // Every third word gets an exponent from -350 to 349, past both ends of double's range.
        // The cast to int comes before the subtraction because the generator's result is unsigned
        // and would wrap instead of going negative.
        if (n % 3 == 0) word += "e" + std::to_string(static_cast<int>(rng() % 700) - 350);
        double expected = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), expected);
        // from_chars stops quietly at the first character it can't use and also reads inf and nan,
        // so the whole word must be consumed and the value finite to count as accepted.
        const bool accepted = !word.empty() && ec == std::errc() && end == word.data() + word.size() && std::isfinite(expected);
        const std::optional<double> v = app::real_number(word, -max, max);
        // ASSERT ends the loop at the first disagreement, rather than reporting up to 200000 of
        // them.
        ASSERT_EQ(v.has_value(), accepted) << '"' << word << '"';
        if (v) {
            ASSERT_EQ(*v, expected) << '"' << word << '"';
        }
    }
}
#endif

TEST_F(ScriptParser, AScriptStopsAtItsFirstMalformedLine) {
    app::parsed_script s = app::parse_script({"frames 1", "", "# note", "wait 1e18", "frobnicate"});
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error_line, 4u);
    EXPECT_TRUE(s.commands.empty()) << "nothing of a malformed script is played";
    app::parsed_script good = app::parse_script({"frames 1", "", "# note", "wait 1"});
    ASSERT_TRUE(good.ok()) << good.error;
    ASSERT_EQ(good.commands.size(), 2u);
    EXPECT_EQ(good.commands[1].line, 4u);
}

TEST_F(ScriptParser, AWeekOfWaitFitsAtEveryFrameRate) {
    EXPECT_EQ(app::frames_for(604800, 1.0 / 60), 36288000);
    // 604800 * 10000 is 6048000000, more than 32 bits can hold, so the count needs a wider type.
    // The tolerance of one frame is there because 1.0 / 10000 has no exact binary form.
    EXPECT_NEAR(static_cast<double>(app::frames_for(604800, 1.0 / 10000)), 6048000000.0, 1.0);
    EXPECT_EQ(app::frames_for(0.5, 1.0 / 60), 30);
    EXPECT_EQ(app::frames_for(0, 1.0 / 60), 0);
}

}  // namespace
