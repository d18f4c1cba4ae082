// Scene data: what a bad document is told, and what a good one builds.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "engine/ui.h"
#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using strings = std::vector<std::string>;

// One faulty document and its full list of errors. The document is only pointed to, so text put
// together at run time must live in a constant of this namespace and not in a temporary.
struct bad_case {
    const char* name;
    const char* document;
    strings errors;  // every line expected, in order
};

void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }

// Makes a runtime without starting a scene. The two helpers load into a scene of their own that
// dies on return, so only the error lines, and whether anything was kept, come out.
class EngineSceneLoaderTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        make_runtime();
    }
    // Parses first and hands the loader a finished document. nlohmann's parse throws on bad
    // syntax, so texts with syntax errors have to go through load_text instead.
    strings load(const std::string& text) {
        auto doc = nlohmann::json::parse(text);
        engine::scene s(rt(), "T", 0);
        strings errors;
        engine::scene_loader(engine::type_registry::global(), rt().materials()).load(doc, "cases/bad.json", s, errors);
        return errors;
    }
    // From the text, as a scene file is read. Also tells whether anything was kept.
    strings load_text(const std::string& text, bool* kept = nullptr) {
        engine::scene s(rt(), "T", 0);
        strings errors;
        engine::scene_loader(engine::type_registry::global(), rt().materials()).load_text(text, "cases/bad.json", s, errors);
        // Read before the scratch scene goes away. Objects and templates both count, since a
        // refused document must leave neither behind.
        if (kept) *kept = !s.roots().empty() || !s.templates.empty();
        return errors;
    }
};

class EngineSceneLoaderErrorTest : public EngineSceneLoaderTest, public ::testing::WithParamInterface<bad_case> {};

// Compares whole lists, so a missing line, an extra line or a change of order fails as much as a
// wrong text.
TEST_P(EngineSceneLoaderErrorTest, NamesTheFileTheObjectAndTheField) {
    EXPECT_EQ(load(GetParam().document), GetParam().errors);
}

// Wraps components in one object "Car/Body" beside an object "Other" that has a marker only.
std::string body_with(const std::string& components) {
    return R"({"objects": [{"name": "Car", "children": [{"name": "Body", "components": [)" + components +
           R"(]}]}, {"name": "Other", "components": [{"type": "EngineMarker"}]}]})";
}

const std::string kUnknownType = body_with(R"({"type": "Wheelz"})");
const std::string kUnknownField = body_with(R"({"type": "EngineProbe", "colour": [1, 0, 0]})");
// Each value is near enough to be converted by a lenient reader: 1 for a flag, 1.5 for a count, 5
// for a text. All six are refused, and one error does not stop the reading of the fields after it.
const std::string kWrongKinds = body_with(
    R"({"type": "EngineProbe", "number": "fast", "count": 1.5, "flag": 1, "label": 5, "tint": [1, 2], "enabled": "yes"})");
// The first item is a good path, so the error must carry the index of the second, counted from 0:
// list[1].
const std::string kWrongListItem = body_with(R"({"type": "EngineProbe", "list": ["Other", 3]})");
// Two kinds of failure: Nowhere and Gone are not in the scene at all, while Other exists but holds
// only a marker and so cannot fill peer. The good path Car in the list draws no error.
const std::string kDangling = body_with(R"({"type": "EngineProbe", "other": "Nowhere", "peer": "Other", "list": ["Car", "Gone"]})");
const std::string kUnknownTemplate = body_with(R"({"type": "EngineProbe", "prefab": "Nope"})");
// The target exists, but its only component is the Button, which has no operation of that name.
const std::string kUnknownOp = body_with(R"({"type": "Button", "on_click": [{"target": "Car/Body", "op": "Explode"}]})");
const std::string kWrongArg =
    body_with(R"({"type": "EngineProbe"}, {"type": "Button", "on_click": [{"target": "Car/Body", "op": "Count", "arg": "three"}]})");
const std::string kMissingArg = body_with(R"({"type": "EngineProbe"}, {"type": "Button", "on_click": [{"target": "Car/Body", "op": "Count"}]})");
const std::string kNoTarget = body_with(R"({"type": "Button", "on_click": [{"target": "Nowhere", "op": "Ping"}]})");
// Other has no component but a marker, yet the complaint is about the argument and not about a
// missing operation: SetActive can be called on an object without a component that offers it.
const std::string kBadSetActive = body_with(R"({"type": "Button", "on_click": [{"target": "Other", "op": "SetActive", "arg": "no"}]})");
// Call 0 lacks its op. Call 1 is complete but for a stray key, which is refused so that a misspelt
// arg cannot pass unnoticed.
const std::string kMalformedCalls = body_with(
    R"({"type": "Button", "on_click": [{"target": "Other"}, {"target": "Other", "op": "SetActive", "arg": true, "args": 1}]})");
const std::string kObjectArgNumber =
    body_with(R"({"type": "EngineProbe"}, {"type": "Slider", "on_value_changed": [{"target": "Car/Body", "op": "Pick", "arg": 4}]})");

// A line reads file, object path, then the component and field or the object's own key, then the
// complaint; (scene) takes the place of the path when no named object is at fault. The last
// argument turns each case's name into the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , EngineSceneLoaderErrorTest,
    ::testing::Values(
        bad_case{"unknown_component_type", kUnknownType.c_str(), {"cases/bad.json: Car/Body: unknown component type \"Wheelz\""}},
        bad_case{"unknown_field", kUnknownField.c_str(), {"cases/bad.json: Car/Body: EngineProbe.colour: unknown field"}},
        bad_case{"wrong_value_kinds",
                 kWrongKinds.c_str(),
                 // Keys in the order the document reader keeps them (sorted).
                 {"cases/bad.json: Car/Body: EngineProbe.count: expected a whole number",
                  "cases/bad.json: Car/Body: EngineProbe.enabled: expected true or false",
                  "cases/bad.json: Car/Body: EngineProbe.flag: expected true or false",
                  "cases/bad.json: Car/Body: EngineProbe.label: expected a text",
                  "cases/bad.json: Car/Body: EngineProbe.number: expected a number",
                  "cases/bad.json: Car/Body: EngineProbe.tint: expected [r, g, b] or [r, g, b, a]"}},
        bad_case{"wrong_list_item", kWrongListItem.c_str(),
                 {"cases/bad.json: Car/Body: EngineProbe.list[1]: expected an object path or null"}},
        bad_case{"dangling_references",
                 kDangling.c_str(),
                 {"cases/bad.json: Car/Body: EngineProbe.list[1]: refers to \"Gone\", which is not in the scene",
                  "cases/bad.json: Car/Body: EngineProbe.other: refers to \"Nowhere\", which is not in the scene",
                  "cases/bad.json: Car/Body: EngineProbe.peer: refers to \"Other\", which lacks the component this field needs"}},
        bad_case{"unknown_template", kUnknownTemplate.c_str(),
                 {"cases/bad.json: Car/Body: EngineProbe.prefab: names the template \"Nope\", which the scene does not have"}},
        bad_case{"event_calls_an_unknown_op", kUnknownOp.c_str(),
                 {"cases/bad.json: Car/Body: Button.on_click: calls Explode on \"Car/Body\", which has no component offering it"}},
        bad_case{"event_argument_of_the_wrong_kind", kWrongArg.c_str(),
                 {"cases/bad.json: Car/Body: Button.on_click: the argument of Count is of the wrong kind"}},
        bad_case{"event_argument_missing", kMissingArg.c_str(), {"cases/bad.json: Car/Body: Button.on_click: Count needs an argument"}},
        bad_case{"event_target_missing", kNoTarget.c_str(),
                 {"cases/bad.json: Car/Body: Button.on_click: calls Ping on \"Nowhere\", which is not in the scene"}},
        bad_case{"set_active_needs_a_bool", kBadSetActive.c_str(), {"cases/bad.json: Car/Body: Button.on_click: SetActive takes true or false"}},
        bad_case{"malformed_calls",
                 kMalformedCalls.c_str(),
                 {"cases/bad.json: Car/Body: Button.on_click: call 0 needs a \"target\" path and an \"op\" name",
                  "cases/bad.json: Car/Body: Button.on_click: call 1 has an unknown key \"args\""}},
        bad_case{"object_argument_given_a_number", kObjectArgNumber.c_str(),
                 {"cases/bad.json: Car/Body: Slider.on_value_changed: the argument of Pick is of the wrong kind"}},
        bad_case{"unknown_object_key", R"({"objects": [{"name": "A", "colour": 1}]})", {"cases/bad.json: A: colour: unknown object key"}},
        bad_case{"bad_transform", R"({"objects": [{"name": "A", "position": "up", "scale": [1, 2]}]})",
                 {"cases/bad.json: A: position: expected [x, y, z]", "cases/bad.json: A: scale: expected [x, y, z]"}},
        bad_case{"layer_out_of_range", R"({"objects": [{"name": "A", "layer": 40}]})", {"cases/bad.json: A: layer: a layer is 0 to 31"}},
        bad_case{"object_without_a_name", R"({"objects": [{"tag": "x"}]})", {"cases/bad.json: (scene): an object needs a \"name\""}},
        bad_case{"unknown_scene_key", R"({"objects": [], "lights": []})", {"cases/bad.json: (scene): unknown scene key \"lights\""}},
        bad_case{"not_a_document", R"([1, 2])", {"cases/bad.json: (scene): a scene must be a {\"objects\": [...]} document"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Looks for the file, the template and the field separately, so this test does not depend on the
// wording that joins them.
TEST_F(EngineSceneLoaderTest, ATemplateErrorNamesTheFileAndTheTemplate) {
    strings errors = load(R"({"objects": [], "templates": [
        {"name": "Crate", "children": [{"name": "Lid", "components": [{"type": "EngineProbe", "colour": 1}]}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cases/bad.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Crate"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Lid: EngineProbe.colour: unknown field"), std::string::npos) << errors[0];
}

// A file that is not JSON and a file that does not exist each give one line, added to the same
// list. The column is that of the last character read: in "{ not json" the reader gives up at the
// o, the fourth character, having read '{ no'.
TEST_F(EngineSceneLoaderTest, UnreadableFilesAreReportedByTheRuntime) {
    strings errors;
    std::string not_json = write_file("garbage.json", "{ not json");
    rt().load_scene_file(not_json, "G", 0, errors);
    rt().load_scene_file((dir_ / "missing.json").string(), "M", 0, errors);
    EXPECT_EQ(errors, (strings{not_json + ": line 1, column 4: is not valid JSON: syntax error while parsing object key - "
                                          "invalid literal; last read: '{ no'; expected string literal",
                               (dir_ / "missing.json").string() + ": cannot be read"}));
}

TEST_F(EngineSceneLoaderTest, ASyntaxErrorTellsTheLineTheColumnAndWhatWasExpected) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"objects\": [\n  {\"name\" \"A\"}\n]}",
         "line 2, column 13: is not valid JSON: syntax error while parsing object separator - unexpected string literal; "
         "expected ':'"},
        {"{\"objects\": [1,]}",
         "line 1, column 16: is not valid JSON: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal"},
        {"{\"objects\": [",
         "line 1, column 14: is not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', "
         "or a literal"},
        {"", "line 1, column 1: is not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', "
             "'{', or a literal"},
        {"{}\n{}", "line 2, column 1: is not valid JSON: syntax error while parsing value - unexpected '{'; expected end of input"},
    };
    for (const auto& c : cases) {
        // Starts at the value that would fail, so the check below passes only if the load has
        // written false.
        bool kept = true;
        EXPECT_EQ(load_text(c.text, &kept), strings{std::string("cases/bad.json: ") + c.error}) << c.text;
        EXPECT_FALSE(kept) << c.text;
    }
    // The token quoted can be the rest of the file: the line stays short.
    strings long_string = load_text("{\"objects\": [\"" + std::string(100000, 'x'));
    ASSERT_EQ(long_string.size(), 1u);
    // The unclosed string is 100000 characters long, so a message that quoted the whole token
    // would go far past this bound.
    EXPECT_LT(long_string[0].size(), 400u) << long_string[0];
    // The opening takes 14 characters up to and including the quote, the x's 100000 more, and the
    // input ends one past them: column 100015. rfind from position 0 tests only how the line
    // begins, which leaves the point where the quotation is cut open.
    EXPECT_EQ(long_string[0].rfind("cases/bad.json: line 1, column 100015: is not valid JSON: syntax error while parsing value - "
                                   "invalid string: missing closing quote; last read: '\"xxx", 0),
              0u)
        << long_string[0];
}

// Nesting far past any scene's, written compactly: open n times, then close n times.
std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}
// Gives a chain of n objects all named a, each the only child of the one before; the innermost has
// an empty children list. Each object adds two levels, itself and that list.
std::string nested_objects(std::size_t n) {
    return R"({"objects": [)" + repeat(R"({"name": "a", "children": [)", n) + repeat("]}", n) + "]}";
}
// Puts n lists inside one another as the value of a template's list field. Each adds one level,
// the outermost being the field's own value.
std::string deep_list_in_template(std::size_t n) {
    return R"({"objects": [], "templates": [{"name": "T", "components": [{"type": "EngineProbe", "list": )" + repeat("[", n) +
           repeat("]", n) + "}]}]}";
}
// The value of label becomes n objects inside one another around a 1. With n = 2 it is {"x": {"x":
// 1}}.
std::string deep_field_of_object(std::size_t n) {
    return R"({"objects": [{"name": "Car", "components": [{"type": "EngineProbe", "label": )" + repeat(R"({"x": )", n) + "1" +
           repeat("}", n) + "}]}]}";
}
// Object k of a chain sits at depth 2k + 1 (the document, the objects list, then each object and
// its children list): this many objects fit.
constexpr std::size_t kDeepestChain = (engine::scene_loader::max_depth - 1) / 2;

// The path of the innermost of that many chained objects: 3 gives a/a/a. The loop starts at 1
// because the first name is there already.
std::string path_of(std::size_t objects) {
    std::string out = "a";
    for (std::size_t i = 1; i < objects; ++i) out += "/a";
    return out;
}
// The 64 is written out here, and the counts of 59 below rest on it too; the static_assert in the
// test stops the build if the loader's limit changes without them.
const std::string kTooDeep = ": nested more than 64 levels deep; the file is not loaded";

// With a limit of 64 the chain may hold (64 - 1) / 2 = 31 objects: the 31st sits at depth 63 and
// its children list at 64, so the first child refused is at 65, whether 32 objects follow each
// other or 50000. A field's value sits at depth 6, so 59 steps further in reach 65, for lists and
// objects alike.
TEST_F(EngineSceneLoaderTest, ADocumentNestedTooDeepIsRefusedWholeWithItsPlace) {
    static_assert(engine::scene_loader::max_depth == 64);
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"children", nested_objects(50000), "cases/bad.json: " + path_of(kDeepestChain) + ": children[0]" + kTooDeep},
        {"one_past_the_limit", nested_objects(kDeepestChain + 1),
         "cases/bad.json: " + path_of(kDeepestChain) + ": children[0]" + kTooDeep},
        // The template list sits at depth 6: the list in the template at depth 65 is the first refused.
        {"lists_in_a_template", deep_list_in_template(100000),
         "cases/bad.json: template T: T(Clone): EngineProbe.list" + repeat("[0]", 59) + kTooDeep},
        {"objects_in_a_field", deep_field_of_object(100000), "cases/bad.json: Car: EngineProbe.label" + repeat(".x", 59) + kTooDeep},
    };
    for (const auto& c : cases) {
        bool kept = true;
        // One line is all that is expected: the depth check refuses the document before its fields
        // are read, so label holding an object in place of a text is not reported as well.
        EXPECT_EQ(load_text(c.text, &kept), strings{c.error}) << c.name;
        EXPECT_FALSE(kept) << c.name;
        // A document parsed elsewhere (nlohmann's parser does not recurse) is checked before it is walked.
        EXPECT_EQ(load(c.text), strings{c.error}) << c.name;
    }
}

// The other side of the same limit. 31 objects end at depth 64 and load. 59 lists starting at
// depth 6 also end at 64, so they pass the depth check and get the ordinary complaint about the
// field instead: its first item is a list where a path is due.
TEST_F(EngineSceneLoaderTest, NestingUpToTheLimitLoads) {
    bool kept = false;
    EXPECT_EQ(load_text(nested_objects(kDeepestChain), &kept), strings{});
    EXPECT_TRUE(kept);
    EXPECT_EQ(load_text(deep_list_in_template(59)), strings{"cases/bad.json: template T: T(Clone): EngineProbe.list[0]: "
                                                           "expected an object path or null"});
}

// Templates whose prefab fields name one another, and the lines expected. An empty list of errors
// means the templates must load without complaint.
struct cycle_case {
    const char* name;
    const char* templates;  // the templates list of a scene without objects
    strings errors;
};
void PrintTo(const cycle_case& c, std::ostream* os) { *os << c.name; }

class EngineSceneLoaderCycleTest : public EngineSceneLoaderTest, public ::testing::WithParamInterface<cycle_case> {};

// Puts the case's templates beside an empty objects list, so cycles have to be found from the
// templates alone, with no object that uses them.
TEST_P(EngineSceneLoaderCycleTest, TemplatesThatMakeEachOtherAreNamedWithTheirCycle) {
    EXPECT_EQ(load_text(std::string(R"({"objects": [], "templates": )") + GetParam().templates + "}"), GetParam().errors);
}

// A macro and not a constant, because only string literals written side by side are joined by the
// compiler.
#define CYCLE_TAIL ", whose copies would make each other without end"
// Each field on a cycle gets its own line, and the cycle is told from the template that holds the
// field: A -> B -> A for A's field, B -> A -> B for B's. The last two cases guard against false
// alarms: a plain chain, and a template reached both directly and through another, where meeting C
// a second time closes no loop.
INSTANTIATE_TEST_SUITE_P(
    , EngineSceneLoaderCycleTest,
    ::testing::Values(
        cycle_case{"itself", R"([{"name": "A", "components": [{"type": "EngineProbe", "prefab": "A"}]}])",
                   {"cases/bad.json: template A: A(Clone): EngineProbe.prefab: names the template \"A\" in a cycle of "
                    "templates, A -> A" CYCLE_TAIL}},
        cycle_case{"itself_from_a_child",
                   R"([{"name": "Truck", "children": [{"name": "Hitch", "components": [{"type": "EngineProbe", "prefab": "Truck"}]}]}])",
                   {"cases/bad.json: template Truck: Truck(Clone)/Hitch: EngineProbe.prefab: names the template \"Truck\" in a "
                    "cycle of templates, Truck -> Truck" CYCLE_TAIL}},
        cycle_case{"each_other",
                   R"([{"name": "A", "components": [{"type": "EngineProbe", "prefab": "B"}]},
                       {"name": "B", "components": [{"type": "EngineProbe", "prefab": "A"}]}])",
                   {"cases/bad.json: template A: A(Clone): EngineProbe.prefab: names the template \"B\" in a cycle of "
                    "templates, A -> B -> A" CYCLE_TAIL,
                    "cases/bad.json: template B: B(Clone): EngineProbe.prefab: names the template \"A\" in a cycle of "
                    "templates, B -> A -> B" CYCLE_TAIL}},
        // D leads into the cycle but is not on it.
        cycle_case{"three_and_one_leading_in",
                   R"([{"name": "D", "components": [{"type": "EngineProbe", "prefab": "A"}]},
                       {"name": "A", "components": [{"type": "EngineProbe", "prefab": "B"}]},
                       {"name": "B", "components": [{"type": "EngineProbe", "prefab": "C"}]},
                       {"name": "C", "components": [{"type": "EngineProbe", "prefab": "A"}]}])",
                   {"cases/bad.json: template A: A(Clone): EngineProbe.prefab: names the template \"B\" in a cycle of "
                    "templates, A -> B -> C -> A" CYCLE_TAIL,
                    "cases/bad.json: template B: B(Clone): EngineProbe.prefab: names the template \"C\" in a cycle of "
                    "templates, B -> C -> A -> B" CYCLE_TAIL,
                    "cases/bad.json: template C: C(Clone): EngineProbe.prefab: names the template \"A\" in a cycle of "
                    "templates, C -> A -> B -> C" CYCLE_TAIL}},
        cycle_case{"a_chain_is_no_cycle",
                   R"([{"name": "A", "components": [{"type": "EngineProbe", "prefab": "B"}]},
                       {"name": "B", "children": [{"name": "x", "components": [{"type": "EngineProbe", "prefab": "C"}]}]},
                       {"name": "C"}])",
                   {}},
        cycle_case{"two_roads_to_one_template_are_no_cycle",
                   R"([{"name": "A", "components": [{"type": "EngineProbe", "prefab": "B"}, {"type": "EngineProbe", "prefab": "C"}]},
                       {"name": "B", "components": [{"type": "EngineProbe", "prefab": "C"}]},
                       {"name": "C", "components": [{"type": "EngineProbe", "prefab": null}]}])",
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });
#undef CYCLE_TAIL

TEST_F(EngineSceneLoaderTest, ALongCycleIsToldInShortAndTheLinesStopAtSixtyFour) {
    std::string templates;
    const int n = 100;
    // Template i names template i + 1, and the remainder makes T99 name T0, which closes one ring
    // of 100.
    for (int i = 0; i < n; ++i)
        templates += std::string(i ? ", " : "") + R"({"name": "T)" + std::to_string(i) +
                     R"(", "components": [{"type": "EngineProbe", "prefab": "T)" + std::to_string((i + 1) % n) + "\"}]}";
    strings errors = load_text(R"({"objects": [], "templates": [)" + templates + "]}");
    // All 100 fields lie on the ring, but only the first 64 are told in full; one closing line
    // makes 65.
    ASSERT_EQ(errors.size(), 65u);
    // A long cycle is cut after its first eight names, T0 to T7, and gives the number of templates
    // and the return to T0 instead of the rest.
    EXPECT_EQ(errors[0], "cases/bad.json: template T0: T0(Clone): EngineProbe.prefab: names the template \"T1\" in a cycle of "
                         "templates, T0 -> T1 -> T2 -> T3 -> T4 -> T5 -> T6 -> T7 -> ... (100 templates) -> T0, whose copies "
                         "would make each other without end");
    // The closing line is placed at the 65th field, the first one not told in full, and points
    // back to the lines before it.
    EXPECT_EQ(errors[64], "cases/bad.json: template T64: T64(Clone): EngineProbe.prefab: more fields in cycles of templates; "
                          "the first are listed above");
}

// The whole way from a file to a refused start. The object in the scene may name Truck; the fault
// told is that Truck names itself, since its copy would make another copy, and so on.
TEST_F(EngineSceneLoaderTest, TheRuntimeRefusesASceneWhoseTemplatesMakeThemselves) {
    const std::string file = write_file("cycle.json", R"({"objects": [{"name": "Spawner", "components": [{"type": "EngineProbe", "prefab": "Truck"}]}],
        "templates": [{"name": "Truck", "components": [{"type": "EngineProbe", "prefab": "Truck"}]}]})");
    rt().scenes().set_build_list({{"Cycle", file}});
    EXPECT_FALSE(rt().start(0));
    // A refused scene must not be left active half built, and with no error list passed to start,
    // the reason is looked for in the log.
    EXPECT_EQ(rt().active_scene(), nullptr);
    EXPECT_TRUE(engine::debug_log::contains(file + ": template Truck: Truck(Clone): EngineProbe.prefab: names the template "
                                            "\"Truck\" in a cycle of templates, Truck -> Truck"))
        << log_text();
}

// A scene with every kind of reference. In the template, "" stands for the copy's own root, Lid
// and Lid/Latch are paths below it, and Garage is found only in the scene, so both places of
// lookup are needed. Boss has a turn and a scale for the test that puts a copy under it.
constexpr const char* kGood = R"({"objects": [
  {"name": "Garage", "components": [{"type": "EngineMarker"}],
   "children": [{"name": "Lift", "components": [{"type": "EngineProbe", "label": "lift"}]}]},
  {"name": "Boss", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "EngineProbe", "label": "boss", "number": 2.5, "count": 4, "flag": true, "tint": [1, 0.5, 0],
                   "other": "Garage", "peer": "Garage/Lift", "paint": "Chrome", "prefab": "Crate",
                   "list": ["Garage", "Garage/Lift", null]}]}],
 "templates": [
  {"name": "Crate", "position": [0, 1, 0],
   "components": [{"type": "EngineProbe", "label": "crate", "other": "", "peer": "Lid", "list": ["Lid/Latch", "Garage"]}],
   "children": [{"name": "Lid", "components": [{"type": "EngineProbe", "label": "lid"}], "children": [{"name": "Latch"}]}]}]})";

// Starts the good scene for each test. The asserts in SetUp keep a test's body from running when
// the scene fails to load or Boss has no probe, so the tests can use boss without a check.
class EngineSceneLoaderGoodTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        ASSERT_TRUE(start_scene(kGood)) << log_text();
        boss = probe_at("Boss");
        ASSERT_NE(boss, nullptr);
    }
    probe* boss = nullptr;
};

TEST_F(EngineSceneLoaderGoodTest, FieldsAndObjectKeysAreRead) {
    EXPECT_EQ(boss->label, "boss");
    EXPECT_EQ(boss->number, 2.5f);
    EXPECT_EQ(boss->count, 4);
    EXPECT_TRUE(boss->flag);
    EXPECT_EQ(boss->tint, (engine::color{1, 0.5f, 0, 1})) << "alpha defaults to 1";
    engine::game_object& o = boss->object();
    EXPECT_EQ(o.tag, "Player");
    EXPECT_EQ(o.layer, 3);
    EXPECT_TRUE(near(o.local_position(), {1, 2, 3}));
    EXPECT_TRUE(near(o.local_scale(), {2, 2, 2}));
    // A rotation of [0, 90, 0] is in degrees: a quarter turn about y takes forward from +z to +x.
    EXPECT_TRUE(near(o.forward(), {1, 0, 0}));
    ASSERT_NE(boss->type(), nullptr);
    EXPECT_EQ(boss->type()->name, "EngineProbe");
    // The two roots are Garage and Boss. Lift is a child and Crate a template, so neither counts.
    EXPECT_EQ(scene().roots().size(), 2u) << "the copy made to check the template is gone";
}

TEST_F(EngineSceneLoaderGoodTest, ReferencesResolveToObjectsComponentsAndMaterials) {
    EXPECT_EQ(boss->other, scene().find("Garage"));
    // The path names an object, but the field gets that object's probe component, where other gets
    // the object itself.
    EXPECT_EQ(boss->peer, probe_at("Garage/Lift"));
    ASSERT_NE(boss->paint, nullptr);
    // The same pointer, not merely an equal material: the field refers to the entry the runtime's
    // library gives for that name.
    EXPECT_EQ(boss->paint, rt().materials().find("Chrome"));
    EXPECT_EQ(boss->paint->name(), "Chrome");
    // null is a valid item and keeps its place as an empty pointer, so the positions in the list
    // match the file's.
    EXPECT_EQ(boss->list, (std::vector<engine::game_object*>{scene().find("Garage"), scene().find("Garage/Lift"), nullptr}));
    EXPECT_EQ(boss->prefab.name, "Crate");
    EXPECT_TRUE(static_cast<bool>(boss->prefab));
}

TEST_F(EngineSceneLoaderGoodTest, AnInstantiatedTemplateResolvesItsReferencesInsideTheClone) {
    // Clears the journal of what starting the scene noted, so that the list compared below holds
    // the two copies' lines alone.
    take_journal();
    engine::game_object* first = rt().instantiate(boss->prefab, engine::vec3{5, 0, 0});
    engine::game_object* second = rt().instantiate(boss->prefab);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name, "Crate(Clone)");
    // Both copies carry the same name, and the lookup gives the one made first.
    EXPECT_EQ(scene().find("Crate(Clone)"), first);
    EXPECT_TRUE(near(first->position(), {5, 0, 0})) << "the pose given wins";
    EXPECT_TRUE(near(second->position(), {0, 1, 0})) << "else the template's";

    // Run for both copies, since the second must refer to its own Lid and Latch and not to those
    // of the first. Only Garage is shared, being found in the scene.
    for (engine::game_object* clone : {first, second}) {
        probe* crate = clone->get_component<probe>();
        ASSERT_NE(crate, nullptr);
        EXPECT_EQ(crate->other, clone) << "\"\" is the clone's root";
        EXPECT_EQ(crate->peer, clone->find("Lid")->get_component<probe>());
        EXPECT_EQ(crate->list, (std::vector<engine::game_object*>{clone->find("Lid/Latch"), scene().find("Garage")}))
            << "paths below the clone first, then the scene";
    }
    // The components are created and enabled inside instantiate, the parent's before the child's,
    // and the first copy is complete before the second begins. No first_frame line appears yet;
    // those come with the next frame played.
    EXPECT_EQ(take_journal(), (strings{"crate.created", "crate.enable", "lid.created", "lid.enable", "crate.created",
                                       "crate.enable", "lid.created", "lid.enable"}));
    strings f = frame(0.01f);
    EXPECT_EQ(count_of(f, "crate.first_frame"), 2);
    EXPECT_EQ(count_of(f, "lid.update"), 2);
}

// The pose passed in is the world's, so the local one must undo the parent's. From Boss at (1, 2,
// 3) the point (0, 0, 4) is (-1, -2, 1) away; turning back a quarter about y gives (-1, -2, -1),
// and dividing by the scale of 2 gives (-0.5, -1, -0.5).
TEST_F(EngineSceneLoaderGoodTest, InstantiatingUnderAParentKeepsTheWorldPoseGiven) {
    engine::game_object* clone = rt().instantiate(boss->prefab, engine::vec3{0, 0, 4}, engine::from_euler({0, 0, 0}), &boss->object());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent(), &boss->object());
    EXPECT_EQ(scene().find("Boss/Crate(Clone)"), clone);
    EXPECT_TRUE(near(clone->position(), {0, 0, 4}));
    // The copy still faces +z although Boss faces +x, so the parent's turn is taken out of the
    // rotation too.
    EXPECT_TRUE(near(clone->forward(), {0, 0, 1}));
    EXPECT_TRUE(near(clone->local_position(), {-0.5f, -1, -0.5f}));
}

}  // namespace
}  // namespace enginetest
