/*
 * Binds the engine's component classes to the type names and field keys that scene data uses, in
 * one pass over the given registry. Each chain pairs string keys with member pointers, so a C++
 * member can be renamed here while its key stays the same, but changing a key also means changing
 * the scene data that uses it. game_object::attach looks up a component's type in the global
 * registry, so a component made in code gets its type only if that registry was filled beforehand.
 */
#include "engine/engine_types.h"

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/character_controller.h"
#include "engine/physics_components.h"
#include "engine/post_effects.h"
#include "engine/rain_emitter.h"
#include "engine/trail_renderer.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "engine/wheel_collider.h"

namespace engine {

void register_engine_types(type_registry& types) {
    // The viewport is four separate keys in fractions of the screen: viewport_x 0.5 with
    // viewport_w 0.5, the other two at their defaults, covers one half of the width at full
    // height.
    types.add<camera>("Camera")
        .field("field_of_view", &camera::field_of_view)
        .field("orthographic", &camera::orthographic)
        .field("orthographic_size", &camera::orthographic_size)
        .field("near_clip", &camera::near_clip)
        .field("far_clip", &camera::far_clip)
        .field("depth", &camera::depth)
        .field("background", &camera::background)
        .field("sky", &camera::sky)
        .field("viewport_x", &camera::viewport_x)
        .field("viewport_y", &camera::viewport_y)
        .field("viewport_w", &camera::viewport_w)
        .field("viewport_h", &camera::viewport_h);
    // The key "color" fills the member tint, as it does for Text and Image below.
    types.add<light>("Light")
        // "type" names the component in scene data, so the light's kind needs a key of its own.
        .field("light_type", &light::type)
        .field("color", &light::tint)
        .field("intensity", &light::intensity)
        .field("range", &light::range)
        .field("spot_angle", &light::spot_angle)
        .field("shadows", &light::shadows);
    // The key "material" fills surface, a plain pointer that is null by default and that the
    // component does not delete.
    types.add<mesh_renderer>("MeshRenderer")
        .field("mesh", &mesh_renderer::mesh)
        .field("material", &mesh_renderer::surface)
        .field("cast_shadows", &mesh_renderer::cast_shadows);
    // Here the member itself is called material, unlike in the mesh renderer and the rain emitter,
    // where the same key fills surface.
    types.add<trail_renderer>("TrailRenderer")
        .field("width", &trail_renderer::width)
        .field("material", &trail_renderer::material)
        .field("min_vertex_distance", &trail_renderer::min_vertex_distance)
        .field("max_points", &trail_renderer::max_points)
        .field("lifetime", &trail_renderer::lifetime)
        .field("emitting", &trail_renderer::emitting);
    // As with the mesh renderer, "material" is the key and surface the member.
    types.add<rain_emitter>("RainEmitter")
        .field("count", &rain_emitter::count)
        .field("radius", &rain_emitter::radius)
        .field("height", &rain_emitter::height)
        .field("fall_speed", &rain_emitter::fall_speed)
        .field("streak_length", &rain_emitter::streak_length)
        .field("streak_width", &rain_emitter::streak_width)
        .field("material", &rain_emitter::surface);
    types.add<bloom_effect>("BloomEffect")
        .field("threshold", &bloom_effect::threshold)
        .field("intensity", &bloom_effect::intensity);
    // This tint keeps its own name as its key; "color" would not find it.
    types.add<color_grading>("ColorGrading")
        .field("saturation", &color_grading::saturation)
        .field("contrast", &color_grading::contrast)
        .field("tint", &color_grading::tint);
    types.add<blur_effect>("BlurEffect").field("radius", &blur_effect::radius);
    // Play and Stop are the only operations registered directly in this function.
    // component::invoke looks names up among a type's operations, so invoke("Play", 2) on an audio
    // source calls play two game seconds later, while an unregistered name only writes a warning.
    types.add<audio_source>("AudioSource")
        .field("clip", &audio_source::clip)
        .field("volume", &audio_source::volume)
        .field("mute", &audio_source::mute)
        .field("loop", &audio_source::loop)
        .field("play_on_awake", &audio_source::play_on_awake)
        .op("Play", &audio_source::play)
        .op("Stop", &audio_source::stop);

    // The box and sphere chains each list center and is_trigger for themselves, so a key meant for
    // both has to be added in both places.
    types.add<box_collider>("BoxCollider")
        .field("center", &box_collider::center)
        .field("is_trigger", &box_collider::is_trigger)
        .field("size", &box_collider::size);
    types.add<sphere_collider>("SphereCollider")
        .field("center", &sphere_collider::center)
        .field("is_trigger", &sphere_collider::is_trigger)
        .field("radius", &sphere_collider::radius);
    types.add<rigidbody>("Rigidbody")
        .field("mass", &rigidbody::mass)
        .field("is_kinematic", &rigidbody::is_kinematic)
        .field("center_of_mass", &rigidbody::center_of_mass)
        .field("interpolate", &rigidbody::interpolate);
    // on_created copies these four values into the description of the physics capsule, step_offset
    // as its step height and slope_limit as its maximum slope. They therefore have to be set
    // before the component is created; sync_to_physics later passes on only position and velocity.
    types.add<character_controller>("CharacterController")
        .field("radius", &character_controller::radius)
        .field("height", &character_controller::height)
        .field("step_offset", &character_controller::step_offset)
        .field("slope_limit", &character_controller::slope_limit);
    // Wheel colliders and animators are registered by functions of their own, so changes to their
    // names or keys belong there.
    register_wheel_collider_type(types);
    register_animator_type(types);

    // From here on come the interface types. Their scene names drop the ui_ prefix of the classes,
    // so ui_text is "Text" and ui_button is "Button".
    types.add<rect_transform>("RectTransform")
        .field("anchor_min", &rect_transform::anchor_min)
        .field("anchor_max", &rect_transform::anchor_max)
        .field("pivot", &rect_transform::pivot)
        .field("size_delta", &rect_transform::size_delta)
        .field("anchored_position", &rect_transform::anchored_position);
    types.add<canvas>("Canvas").field("sort_order", &canvas::sort_order);
    types.add<ui_text>("Text")
        .field("text", &ui_text::text)
        .field("color", &ui_text::tint)
        .field("font_size", &ui_text::font_size);
    types.add<ui_image>("Image")
        .field("color", &ui_image::tint)
        .field("fill_amount", &ui_image::fill_amount)
        .field("sprite", &ui_image::sprite);
    // The key "interactable" is repeated on the button, toggle, slider and input field, each time
    // bound to that class's own member pointer.
    types.add<ui_button>("Button")
        .field("interactable", &ui_button::interactable)
        .field("on_click", &ui_button::on_click);
    types.add<ui_press_events>("PressEvents").field("on_down", &ui_press_events::on_down).field("on_up", &ui_press_events::on_up);
    types.add<ui_hover_events>("HoverEvents").field("on_enter", &ui_hover_events::on_enter).field("on_exit", &ui_hover_events::on_exit);
    types.add<ui_toggle>("Toggle")
        .field("is_on", &ui_toggle::is_on)
        .field("interactable", &ui_toggle::interactable)
        .field("on_value_changed", &ui_toggle::on_value_changed);
    types.add<ui_toggle_group>("ToggleGroup")
        .field("toggles", &ui_toggle_group::toggles)
        .field("allow_switch_off", &ui_toggle_group::allow_switch_off);
    types.add<ui_slider>("Slider")
        .field("value", &ui_slider::value)
        .field("min_value", &ui_slider::min_value)
        .field("max_value", &ui_slider::max_value)
        .field("whole_numbers", &ui_slider::whole_numbers)
        .field("interactable", &ui_slider::interactable)
        .field("on_value_changed", &ui_slider::on_value_changed);
    // "text" is also a key of Text, but the two are separate fields on separate types; setting one
    // does not set the other.
    types.add<ui_input_field>("InputField")
        .field("text", &ui_input_field::text)
        .field("interactable", &ui_input_field::interactable)
        .field("on_value_changed", &ui_input_field::on_value_changed)
        .field("on_end_edit", &ui_input_field::on_end_edit);
}

}  // namespace engine
