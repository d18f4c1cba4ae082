/*
 * Turns script text into commands that are ready to run, or into the first reason a line is
 * malformed. A line is split into words, its first word picks a check from the built-in table or
 * from the added ones, and the check validates the arguments and pushes the numbers it reads onto
 * the command. "expect" does a second lookup of the same kind on its second word. The table of
 * added checks is the state shared across calls, so commands from elsewhere must be registered
 * before parsing. Number reading does not depend on the process locale.
 */
#include "app/script_parser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

#include <locale.h>

namespace app {
namespace {

// The cast matters: std::isspace is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool space(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

// Limits in messages: whole numbers as written in the README, without an exponent.
std::string shown(double v) {
    // The size test comes first, so the cast to long long cannot overflow. 100000000 is shown in
    // full here, where the stream below would write 1e+08.
    if (std::fabs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string range(double lo, double hi) { return shown(lo) + " to " + shown(hi); }

// Used as -any..any, which lets every finite double through.
constexpr double any = std::numeric_limits<double>::max();
constexpr double float_max = std::numeric_limits<float>::max();
// Stored integers are 32 bits wide, so these bounds keep the runner's later narrowing cast from
// changing a value.
constexpr std::int64_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int_max = std::numeric_limits<std::int32_t>::max();

bool one_of(const std::string& w, std::initializer_list<const char*> choices) {
    for (const char* c : choices)
        if (w == c) return true;
    return false;
}

bool digit(char ch) { return ch >= '0' && ch <= '9'; }

// Made once and kept for the whole run. Handing it to strtod_l leaves the process locale
// untouched.
locale_t c_locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// A decimal number as the "C" locale writes it ("-12.5", "3e-2"), finite and in range for a double,
// whatever locale the process runs in.
std::optional<double> decimal_number(std::string_view word) {
    // The whole word must be [-]digits[.digits][e[+-]digits] with a digit before or after the
    // point: no sign "+", no spaces, no "inf", "nan" or hexadecimal, no decimal comma.
    std::size_t i = 0;
    // Moves i past a run of digits and returns how many there were, so a caller can tell an empty
    // run from a real one.
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < word.size() && digit(word[i])) ++i;
        return i - from;
    };
    if (i < word.size() && word[i] == '-') ++i;
    const std::size_t mantissa = i;
    // Digits on both sides of the point add up, so ".5" and "5." pass while "." and "-" end with a
    // count of 0 and are refused.
    std::size_t count = digits();
    if (i < word.size() && word[i] == '.') {
        ++i;
        count += digits();
    }
    if (count == 0) return std::nullopt;
    // Remembers whether a digit other than 0 was written, before the exponent is read. This later
    // tells a true zero such as "0.0e5" from a value like 1e-999 that only became zero in
    // conversion.
    const bool nonzero = word.substr(mantissa, i - mantissa).find_first_not_of("0.") != std::string_view::npos;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        // An exponent mark needs digits after it: "3e" and "3e+" are refused.
        if (digits() == 0) return std::nullopt;
    }
    // Leftover characters refuse the word: "1,5" stops at the comma with i at 1, while the size is
    // 3.
    if (i != word.size()) return std::nullopt;

    // A string_view need not end in a null character, which strtod_l relies on, so the word is
    // copied first.
    const std::string text(word);
    const double v = strtod_l(text.c_str(), nullptr, c_locale());
    // Too large for a double (1e999), or so small it reads as zero (1e-999): out of range, not
    // infinity or zero. A subnormal value still counts.
    if (!std::isfinite(v) || (v == 0 && nonzero)) return std::nullopt;
    return v;
}

using check_map = std::map<std::string, command_check, std::less<>>;

// A function-local static is built on first use, so a registration made during start-up of another
// source file still finds a live map.
check_map& extra_checks() {
    static check_map checks;
    return checks;
}

// The word count chooses the form: 3 is a path to another object, 5 is X Y Z, 6 adds YAW.
// Coordinates become numbers[0] to [2] and YAW numbers[3]; the path form leaves numbers empty, so
// the runner must test the word count before it reads them.
std::string check_teleport(script_command& c) {
    const auto& w = c.words;
    if (w.size() != 3 && w.size() != 5 && w.size() != 6) return "teleport takes a path and X Y Z [YAW] or another path";
    if (w.size() == 3) return "";
    for (std::size_t i = 2; i < 5; ++i)
        if (!take_number(c, i, -script_limits::distance, script_limits::distance))
            return "teleport takes X Y Z from " + range(-script_limits::distance, script_limits::distance);
    if (w.size() == 6 && !take_number(c, 5, -script_limits::yaw, script_limits::yaw))
        return "teleport takes a YAW from " + range(-script_limits::yaw, script_limits::yaw) + " degrees";
    return "";
}

std::string check_store(script_command& c) {
    const auto& w = c.words;
    if (w.size() == 2 && w[1] == "erase") return "";
    // Four words are enough here because "store set KEY string" with no value stores an empty
    // string. The int and float branches ask for exactly five themselves.
    if (w.size() < 4 || w[1] != "set") return "store takes set KEY int|float|string VALUE, or erase";
    if (w[3] == "int") {
        if (w.size() != 5 || !take_whole(c, 4, int_min, int_max))
            return "store set int takes a whole number from " + range(static_cast<double>(int_min), static_cast<double>(int_max));
        return "";
    }
    if (w[3] == "float") {
        // Limiting the double to the float range keeps the later cast to float from overflowing.
        if (w.size() != 5 || !take_number(c, 4, -float_max, float_max)) return "store set float takes a number that fits a float";
        return "";
    }
    // The value is neither counted nor read here; the runner takes it from the raw line with
    // after(4), so it may hold several words.
    if (w[3] == "string") return "";
    return "store set takes int, float or string";
}

// X Y Z become numbers[0] to [2] and the tolerance numbers[3]. The tolerance cannot be negative.
std::string check_near(script_command& c) {
    if (c.words.size() != 7) return "expect near takes a path, X Y Z and a tolerance";
    for (std::size_t i = 3; i < 6; ++i)
        if (!take_number(c, i, -script_limits::distance, script_limits::distance))
            return "expect near takes X Y Z from " + range(-script_limits::distance, script_limits::distance);
    if (!take_number(c, 6, 0, script_limits::distance))
        return "expect near takes a tolerance from " + range(0, script_limits::distance);
    return "";
}

// Keyed by the word after "expect". Each check still gets the whole command, so its own arguments
// begin at words[2].
const check_map& expect_checks() {
    static const check_map checks{
        {"store", [](script_command& c) -> std::string {
             return c.words.size() >= 3 ? "" : "expect store takes a key and a value";
         }},
        {"store-range", [](script_command& c) -> std::string {
             // For amounts drawn at random (a passenger group): a stored number within MIN..MAX.
             if (c.words.size() != 5 || !take_number(c, 3, -any, any) || !take_number(c, 4, -any, any) ||
                 c.numbers[0] > c.numbers[1])
                 return "expect store-range takes a key, MIN and MAX";
             return "";
         }},
        {"keys", [](script_command& c) -> std::string {
             if (c.words.size() != 3 || !take_whole(c, 2, 0, int_max)) return "expect keys takes a count";
             return "";
         }},
        {"missing", [](script_command& c) -> std::string {
             return c.words.size() == 3 ? "" : "expect missing takes a key";
         }},
        {"text", [](script_command& c) -> std::string {
             return c.words.size() >= 3 ? "" : "expect text takes a path and a text";
         }},
        {"active", [](script_command& c) -> std::string {
             if (c.words.size() != 4 || !one_of(c.words[3], {"true", "false"})) return "expect active takes a path and true|false";
             return "";
         }},
        {"interactable", [](script_command& c) -> std::string {
             if (c.words.size() != 4 || !one_of(c.words[3], {"true", "false"}))
                 return "expect interactable takes a path and true|false";
             return "";
         }},
        {"scene", [](script_command& c) -> std::string {
             return c.words.size() >= 3 ? "" : "expect scene takes an index or a name";
         }},
        {"log", [](script_command& c) -> std::string {
             return c.after(2).empty() ? "expect log takes a text" : "";
         }},
        {"near", check_near},
        {"fill", [](script_command& c) -> std::string {
             // An image's fill fraction (a gauge) within MIN..MAX.
             if (c.words.size() != 5 || !take_number(c, 3, 0, 1) || !take_number(c, 4, 0, 1) || c.numbers[0] > c.numbers[1])
                 return "expect fill takes a path and MIN MAX from 0..1";
             return "";
         }},
        {"timescale", [](script_command& c) -> std::string {
             if (c.words.size() != 3 || !take_number(c, 2, 0, script_limits::time_scale))
                 return "expect timescale takes a number from " + range(0, script_limits::time_scale);
             return "";
         }},
    };
    return checks;
}

std::string check_expect(script_command& c) {
    if (c.words.size() < 2) return "expect what?";
    const std::string& what = c.words[1];
    // Built-in checks are looked up first, so an added one with the same name is never reached.
    if (auto it = expect_checks().find(what); it != expect_checks().end()) return it->second(c);
    if (auto it = extra_checks().find("expect " + what); it != extra_checks().end()) return it->second(c);
    return "unknown check \"" + what + "\"";
}

const check_map& builtin_checks() {
    static const check_map checks{
        {"frames", [](script_command& c) -> std::string {
             if (c.words.size() != 2) return "frames takes a count";
             if (!take_whole(c, 1, 0, script_limits::frames))
                 return "frames takes a whole count from " + range(0, static_cast<double>(script_limits::frames));
             return "";
         }},
        {"wait", [](script_command& c) -> std::string {
             if (c.words.size() != 2) return "wait takes seconds";
             if (!take_number(c, 1, 0, script_limits::seconds))
                 return "wait takes seconds from " + range(0, script_limits::seconds) + " (a week)";
             return "";
         }},
        {"click", [](script_command& c) -> std::string { return c.words.size() == 2 ? "" : "click takes a path"; }},
        {"toggle", [](script_command& c) -> std::string {
             if (c.words.size() != 3 || !one_of(c.words[2], {"on", "off"})) return "toggle takes a path and on|off";
             return "";
         }},
        {"slider", [](script_command& c) -> std::string {
             if (c.words.size() != 3) return "slider takes a path and a value";
             if (!take_number(c, 2, -script_limits::slider, script_limits::slider))
                 return "slider takes a number from " + range(-script_limits::slider, script_limits::slider);
             return "";
         }},
        {"type", [](script_command& c) -> std::string { return c.words.size() >= 2 ? "" : "type takes a path and a text"; }},
        {"use", [](script_command& c) -> std::string {
             if (c.words.size() < 2 || c.words.size() > 3) return "use takes an operation and an optional argument";
             return "";
         }},
        {"key", [](script_command& c) -> std::string {
             if (c.words.size() != 3 || !one_of(c.words[1], {"down", "up", "press"})) return "key takes down|up|press and a key";
             return "";
         }},
        {"teleport", check_teleport},
        {"store", check_store},
        {"expect", check_expect},
        {"dump", [](script_command& c) -> std::string {
             if (c.words.size() != 2 || !one_of(c.words[1], {"store", "tree"})) return "dump takes store or tree";
             return "";
         }},
        {"quit", [](script_command& c) -> std::string { return c.words.size() == 1 ? "" : "quit takes nothing"; }},
        {"crash", [](script_command& c) -> std::string { return c.words.size() == 1 ? "" : "crash takes nothing"; }},
    };
    return checks;
}

// Needs at least one word; parse_script_line returns before this call for blank and comment lines.
std::string check_command(script_command& c) {
    const std::string& name = c.words[0];
    if (auto it = builtin_checks().find(name); it != builtin_checks().end()) return it->second(c);
    if (auto it = extra_checks().find(name); it != extra_checks().end()) return it->second(c);
    return "unknown command \"" + name + "\"";
}

}  // namespace

// Adding a name again replaces its earlier check.
void add_script_check(const std::string& name, command_check check) { extra_checks()[name] = std::move(check); }

// Walks the raw line because words has already lost the spacing between them. With n = 2, the line
// `type "a b"  hello  world ` skips type and the quoted word, then returns `hello  world` with
// both inner spaces kept and the outer ones trimmed.
std::string script_command::after(int n) const {
    std::size_t i = 0;
    for (int w = 0; w < n; ++w) {
        while (i < text.size() && space(text[i])) ++i;
        // A quoted word ends at its closing quote even with no space after it, the same rule
        // split_words follows; if the two differed, n would count different words.
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') ++i;
            if (i < text.size()) ++i;
        } else {
            while (i < text.size() && !space(text[i])) ++i;
        }
    }
    while (i < text.size() && space(text[i])) ++i;
    // The index never passes text.size(), so a line with no more than n words gives an empty
    // string, not an exception.
    std::string rest = text.substr(i);
    while (!rest.empty() && space(rest.back())) rest.pop_back();
    // The length test keeps a lone quote from being taken as both the opening and the closing one.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return rest;
}

std::optional<std::vector<std::string>> split_words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && space(line[i])) ++i;
        // A "#" starts a comment only where a word would begin: `a#b` is one word, and a quoted
        // "#1" is a word too.
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            // Empty quotes give an empty word that still counts, so the argument positions after
            // it do not shift.
            w = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && !space(line[i])) w += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}

parsed_line parse_script_line(std::string_view text, std::size_t line_number) {
    parsed_line out;
    auto words = split_words(text);
    if (!words) {
        out.error = "a double quote is not closed";
        return out;
    }
    // Blank and comment lines return with neither a command nor an error, and parse_script skips
    // them.
    if (words->empty()) return out;
    script_command c;
    c.line = line_number;
    c.text = std::string(text);
    c.words = std::move(*words);
    // The check also fills c.numbers, so it has to run before the command is moved into the
    // result.
    out.error = check_command(c);
    if (out.error.empty()) out.command = std::move(c);
    return out;
}

parsed_script parse_script(const std::vector<std::string>& lines) {
    parsed_script out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        parsed_line p = parse_script_line(lines[i], i + 1);
        if (!p.error.empty()) {
            // One malformed line drops the commands gathered so far, so a script is either
            // complete or empty. The line number starts at 1, which is what makes ok() false.
            out.commands.clear();
            out.error_line = i + 1;
            out.error = std::move(p.error);
            return out;
        }
        if (p.command) out.commands.push_back(std::move(*p.command));
    }
    return out;
}

std::optional<std::int64_t> whole_number(std::string_view word, std::int64_t lo, std::int64_t hi) {
    std::int64_t v = 0;
    // from_chars takes no leading space or "+" and reports overflow through ec. For "12x" it
    // succeeds but stops early, which the comparison of end below catches.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<double> real_number(std::string_view word, double lo, double hi) {
    auto v = decimal_number(word);
    // Both limits are inclusive. decimal_number yields only finite values, so no NaN can slip past
    // these comparisons.
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

// Appends only on success, so the order of successful calls in a check decides each number's index
// in the handler.
bool take_number(script_command& c, std::size_t i, double lo, double hi) {
    if (i >= c.words.size()) return false;
    auto v = real_number(c.words[i], lo, hi);
    if (!v) return false;
    c.numbers.push_back(*v);
    return true;
}

bool take_whole(script_command& c, std::size_t i, std::int64_t lo, std::int64_t hi) {
    if (i >= c.words.size()) return false;
    auto v = whole_number(c.words[i], lo, hi);
    if (!v) return false;
    // Whole numbers share the vector of doubles. The ranges the checks here use, up to 32-bit
    // values and 100,000,000 frames, are held exactly by a double.
    c.numbers.push_back(static_cast<double>(*v));
    return true;
}

}  // namespace app
