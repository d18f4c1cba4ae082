// The bounded JSON reader: the same document as nlohmann's own parser, short of the depth limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_reader.h"

namespace {

using json = nlohmann::json;
using location = engine::json_location;

// Binary mode hands the reader the exact bytes of the file.
std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(JsonReader, ReadsWhatNlohmannReads) {
    // Edge cases: the largest unsigned 64-bit integer, escapes, empty containers, a repeated key,
    // a leading byte order mark, and documents that are a bare number or string.
    std::vector<std::string> texts = {
        R"({"b": 1, "a": [true, false, null, -3, 18446744073709551615, 2.5e-3, "x\u00e9\n"], "e": {}, "f": []})",
        R"({"twice": 1, "twice": 2})",  // the last one wins, as in nlohmann's parser
        R"([[], [{}], [[1, [2, [3]]]], {"k": {"k": {"k": "v"}}}])",
        "\xEF\xBB\xBF {\"bom\": true}",
        "42",
        "\"text\"",
    };
    // The game's own scenes and materials must also fit within 64 levels, as too_deep has to stay
    // empty for them.
    for (const auto& e : std::filesystem::directory_iterator(std::string(DRIVESIM_ASSETS_DIR) + "/scenes"))
        texts.push_back(read_text(e.path()));
    texts.push_back(read_text(std::string(DRIVESIM_ASSETS_DIR) + "/materials.json"));
    for (const std::string& text : texts) {
        engine::json_read_result r = engine::read_json(text, 64);
        EXPECT_EQ(r.syntax_error, "") << text.substr(0, 80);
        EXPECT_FALSE(r.too_deep) << text.substr(0, 80);
        EXPECT_EQ(r.document, json::parse(text)) << text.substr(0, 80);
    }
}

TEST(JsonReader, LeavesOutWhatIsTooDeepAndSaysWhere) {
    // The array inside "b" would be at depth 5.
    const std::string text = R"({"a": [1, {"b": [[[[]]], 7], "c": 2}], "d": [[[[]]]]})";
    // The root object is depth 1, "a" 2, the object at index 1 is 3 and "b" 4, so the array at
    // index 0 of "b" is cut to null. Its neighbours 7 and "c" are still read, and "d" is cut at
    // the same depth.
    engine::json_read_result r = engine::read_json(text, 4);
    EXPECT_EQ(r.syntax_error, "");
    ASSERT_TRUE(r.too_deep);
    EXPECT_EQ(*r.too_deep, (location{"a", "1", "b", "0"})) << "the first one only";
    EXPECT_EQ(r.document, json::parse(R"({"a": [1, {"b": [null, 7], "c": 2}], "d": [[[null]]]})"));
    EXPECT_EQ(engine::find_too_deep(json::parse(text), 4), (location{"a", "1", "b", "0"}));
    // The arrays inside "b" are at depths 5, 6 and 7. With a limit of 6 the third is the first too
    // deep, six steps from the root; a limit of 7 admits everything.
    EXPECT_EQ(engine::find_too_deep(json::parse(text), 6), (location{"a", "1", "b", "0", "0", "0"}));
    EXPECT_EQ(engine::find_too_deep(json::parse(text), 7), std::nullopt);
    EXPECT_EQ(engine::read_json(text, 7).document, json::parse(text));
}

TEST(JsonReader, ADocumentAHundredThousandDeepIsReadWithoutRecursion) {
    // Deep enough that a call for each level would risk running out of stack.
    const std::size_t n = 100000;
    const std::string text = std::string(n, '[') + std::string(n, ']');
    engine::json_read_result r = engine::read_json(text, 64);
    ASSERT_TRUE(r.too_deep);
    // A path has one step for each level allowed, so its length equals the limit.
    EXPECT_EQ(r.too_deep->size(), 64u);
    EXPECT_EQ(engine::find_too_deep(json::parse(text), 64)->size(), 64u);
    // Syntax is still followed below the cut: 200000 brackets match and the next one, at column
    // 200001, is the stray. rfind from position 0 tests for a prefix.
    EXPECT_EQ(engine::read_json(text + "]", 64).syntax_error.rfind("line 1, column 200001: syntax error", 0), 0u);
}

// Every refusal says where, a number too large for a double as much as a stray bracket.
TEST(JsonReader, RefusalsSayLineAndColumn) {
    // Lines and columns count from 1. An overflow is placed at the number's last character: in
    // "[1e999]" the final 9 is column 6. A stray bracket is placed at itself, column 7 in "[1,
    // 2,]".
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"[1e999]", "line 1, column 6: number overflow parsing '1e999'"},
        {"{\n  \"seconds\": -1e999,\n  \"x\": 1}", "line 2, column 19: number overflow parsing '-1e999'"},
        {"1e400", "line 1, column 5: number overflow parsing '1e400'"},
        {"[1, 2,]", "line 1, column 7: syntax error"},
    };
    for (const auto& c : cases) {
        const std::string error = engine::read_json(c.text, 64).syntax_error;
        // Compares just the beginning, so the wording after it is left open.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.text;
    }
}

}  // namespace
