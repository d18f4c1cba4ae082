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

struct bad_case {
    const char* name;
    const char* document;
    strings errors;  // every line expected, in order
};

void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }

class EngineSceneLoaderTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        make_runtime();
    }
    strings load(const std::string& text) {
        auto doc = nlohmann::json::parse(text);
        engine::scene s(rt(), "T", 0);
        strings errors;
        engine::scene_loader(engine::type_registry::global(), rt().materials()).load(doc, "cases/bad.json", s, errors);
        return errors;
    }
};

class EngineSceneLoaderErrorTest : public EngineSceneLoaderTest, public ::testing::WithParamInterface<bad_case> {};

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
const std::string kWrongKinds = body_with(
    R"({"type": "EngineProbe", "number": "fast", "count": 1.5, "flag": 1, "label": 5, "tint": [1, 2], "enabled": "yes"})");
const std::string kWrongListItem = body_with(R"({"type": "EngineProbe", "list": ["Other", 3]})");
const std::string kDangling = body_with(R"({"type": "EngineProbe", "other": "Nowhere", "peer": "Other", "list": ["Car", "Gone"]})");
const std::string kUnknownTemplate = body_with(R"({"type": "EngineProbe", "prefab": "Nope"})");
const std::string kUnknownOp = body_with(R"({"type": "Button", "on_click": [{"target": "Car/Body", "op": "Explode"}]})");
const std::string kWrongArg =
    body_with(R"({"type": "EngineProbe"}, {"type": "Button", "on_click": [{"target": "Car/Body", "op": "Count", "arg": "three"}]})");
const std::string kMissingArg = body_with(R"({"type": "EngineProbe"}, {"type": "Button", "on_click": [{"target": "Car/Body", "op": "Count"}]})");
const std::string kNoTarget = body_with(R"({"type": "Button", "on_click": [{"target": "Nowhere", "op": "Ping"}]})");
const std::string kBadSetActive = body_with(R"({"type": "Button", "on_click": [{"target": "Other", "op": "SetActive", "arg": "no"}]})");
const std::string kMalformedCalls = body_with(
    R"({"type": "Button", "on_click": [{"target": "Other"}, {"target": "Other", "op": "SetActive", "arg": true, "args": 1}]})");
const std::string kObjectArgNumber =
    body_with(R"({"type": "EngineProbe"}, {"type": "Slider", "on_value_changed": [{"target": "Car/Body", "op": "Pick", "arg": 4}]})");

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

TEST_F(EngineSceneLoaderTest, ATemplateErrorNamesTheFileAndTheTemplate) {
    strings errors = load(R"({"objects": [], "templates": [
        {"name": "Crate", "children": [{"name": "Lid", "components": [{"type": "EngineProbe", "colour": 1}]}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cases/bad.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Crate"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Lid: EngineProbe.colour: unknown field"), std::string::npos) << errors[0];
}

TEST_F(EngineSceneLoaderTest, UnreadableFilesAreReportedByTheRuntime) {
    strings errors;
    std::string not_json = write_file("garbage.json", "{ not json");
    rt().load_scene_file(not_json, "G", 0, errors);
    rt().load_scene_file((dir_ / "missing.json").string(), "M", 0, errors);
    EXPECT_EQ(errors, (strings{not_json + ": is not valid JSON", (dir_ / "missing.json").string() + ": cannot be read"}));
}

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
    EXPECT_TRUE(near(o.forward(), {1, 0, 0}));
    ASSERT_NE(boss->type(), nullptr);
    EXPECT_EQ(boss->type()->name, "EngineProbe");
    EXPECT_EQ(scene().roots().size(), 2u) << "the copy made to check the template is gone";
}

TEST_F(EngineSceneLoaderGoodTest, ReferencesResolveToObjectsComponentsAndMaterials) {
    EXPECT_EQ(boss->other, scene().find("Garage"));
    EXPECT_EQ(boss->peer, probe_at("Garage/Lift"));
    ASSERT_NE(boss->paint, nullptr);
    EXPECT_EQ(boss->paint, rt().materials().find("Chrome"));
    EXPECT_EQ(boss->paint->name(), "Chrome");
    EXPECT_EQ(boss->list, (std::vector<engine::game_object*>{scene().find("Garage"), scene().find("Garage/Lift"), nullptr}));
    EXPECT_EQ(boss->prefab.name, "Crate");
    EXPECT_TRUE(static_cast<bool>(boss->prefab));
}

TEST_F(EngineSceneLoaderGoodTest, AnInstantiatedTemplateResolvesItsReferencesInsideTheClone) {
    take_journal();
    engine::game_object* first = rt().instantiate(boss->prefab, engine::vec3{5, 0, 0});
    engine::game_object* second = rt().instantiate(boss->prefab);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name, "Crate(Clone)");
    EXPECT_EQ(scene().find("Crate(Clone)"), first);
    EXPECT_TRUE(near(first->position(), {5, 0, 0})) << "the pose given wins";
    EXPECT_TRUE(near(second->position(), {0, 1, 0})) << "else the template's";

    for (engine::game_object* clone : {first, second}) {
        probe* crate = clone->get_component<probe>();
        ASSERT_NE(crate, nullptr);
        EXPECT_EQ(crate->other, clone) << "\"\" is the clone's root";
        EXPECT_EQ(crate->peer, clone->find("Lid")->get_component<probe>());
        EXPECT_EQ(crate->list, (std::vector<engine::game_object*>{clone->find("Lid/Latch"), scene().find("Garage")}))
            << "paths below the clone first, then the scene";
    }
    EXPECT_EQ(take_journal(), (strings{"crate.created", "crate.enable", "lid.created", "lid.enable", "crate.created",
                                       "crate.enable", "lid.created", "lid.enable"}));
    strings f = frame(0.01f);
    EXPECT_EQ(count_of(f, "crate.first_frame"), 2);
    EXPECT_EQ(count_of(f, "lid.update"), 2);
}

TEST_F(EngineSceneLoaderGoodTest, InstantiatingUnderAParentKeepsTheWorldPoseGiven) {
    engine::game_object* clone = rt().instantiate(boss->prefab, engine::vec3{0, 0, 4}, engine::from_euler({0, 0, 0}), &boss->object());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent(), &boss->object());
    EXPECT_EQ(scene().find("Boss/Crate(Clone)"), clone);
    EXPECT_TRUE(near(clone->position(), {0, 0, 4}));
    EXPECT_TRUE(near(clone->forward(), {0, 0, 1}));
    EXPECT_TRUE(near(clone->local_position(), {-0.5f, -1, -0.5f}));
}

}  // namespace
}  // namespace enginetest
