// What the renderer is handed from a scene: cameras in order, world matrices, the sun, UI order.
#include "engine/render_list.h"

#include "engine/scene.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Loads scenes from JSON text and checks what two engine functions make of them: one gathers
// cameras, meshes and lights for drawing, the other lists UI objects in painting order. Results
// are mostly compared by object name, and each scene mixes objects that must come through with
// ones that must be left out.
class RenderList : public enginetest::engine_fixture {};

TEST_F(RenderList, CamerasByDepthActiveOnlyAndMeshesInWorldSpace) {
    ASSERT_TRUE(start_scene(R"({"objects": [
        {"name": "Map", "components": [{"type": "Camera", "depth": 2}]},
        {"name": "Main", "components": [{"type": "Camera", "depth": -1}]},
        {"name": "Off", "active": false, "components": [{"type": "Camera", "depth": 0}]},
        {"name": "Disabled", "components": [{"type": "Camera", "depth": 0, "enabled": false}]},
        {"name": "Second", "components": [{"type": "Camera", "depth": 2}]},
        {"name": "Truck", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "children": [{"name": "Cab", "position": [0, 1, 3], "components": [{"type": "MeshRenderer", "mesh": 0}]},
                      {"name": "Parked", "active": false, "components": [{"type": "MeshRenderer"}]}]},
        {"name": "Lamp", "components": [{"type": "Light", "light_type": 1, "intensity": 5}]},
        {"name": "Moon", "components": [{"type": "Light", "intensity": 0.1}]},
        {"name": "Sun", "components": [{"type": "Light", "intensity": 1.2}]}]})"));
    // Main at depth -1 comes ahead of Map at 2, though Map is written first. Map and Second tie at
    // 2 and keep their file order.
    auto list = engine::collect_render_list(scene());
    std::vector<std::string> names;
    for (auto& c : list.cameras) names.push_back(c.source->object().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Main", "Map", "Second"}));

    ASSERT_EQ(list.meshes.size(), 1u);
    auto* cab = scene().find("Truck/Cab");
    engine::vec3 p = cab->position();
    EXPECT_NEAR(list.meshes[0].center.x, p.x, 1e-4);
    EXPECT_NEAR(list.meshes[0].center.y, p.y, 1e-4);
    EXPECT_NEAR(list.meshes[0].center.z, p.z, 1e-4);
    // 0.866 is half the diagonal of a cube with sides of 1; Truck's scale of 2 makes it 1.732.
    EXPECT_NEAR(list.meshes[0].radius, 0.866f * 2, 1e-3) << "the parent's scale grows the bounds";

    // Lamp is strongest at 5 but is a point light, so the choice is between Moon at 0.1 and Sun at
    // 1.2.
    ASSERT_NE(list.sun(), nullptr);
    EXPECT_EQ(list.sun()->source->object().name, "Sun") << "the brightest directional light, not the lamp";
    EXPECT_EQ(scene().find("Lamp")->get_component<engine::light>()->type, engine::light_type::point);
}

TEST_F(RenderList, UiPaintsCanvasesBySortOrderParentsFirst) {
    ASSERT_TRUE(start_scene(R"({"objects": [
        {"name": "Hud", "components": [{"type": "Canvas", "sort_order": 5}, {"type": "RectTransform"}],
         "children": [{"name": "Speed", "components": [{"type": "RectTransform"}]}]},
        {"name": "Menu", "components": [{"type": "Canvas", "sort_order": 1}, {"type": "RectTransform"}],
         "children": [{"name": "Group", "children": [{"name": "Play", "components": [{"type": "RectTransform"}]}]},
                      {"name": "Shut", "active": false, "components": [{"type": "RectTransform"}]}]},
        {"name": "Loose", "components": [{"type": "RectTransform"}]}]})"));
    // Group has no RectTransform and is left out, yet its child Play is still reached. Shut is
    // inactive and Loose has no canvas above it, so neither appears.
    std::vector<std::string> names;
    for (auto* o : engine::ui_paint_order(scene())) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Menu", "Play", "Hud", "Speed"}));
}

}  // namespace
