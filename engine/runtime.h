#pragma once
// The engine's run: the services components use and the frame loop that calls them.
#include <cstdint>
#include <memory>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/input_state.h"
#include "engine/main_thread_queue.h"
#include "engine/material.h"
#include "engine/physics_world.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/store.h"
#include "engine/time_state.h"

namespace engine {

class collider;
class rigidbody;
class character_controller;

class runtime {
public:
    // physics may be null: no bodies then, and no trigger calls.
    runtime(std::unique_ptr<store> prefs, std::unique_ptr<physics_world> physics);
    ~runtime();
    runtime(const runtime&) = delete;
    runtime& operator=(const runtime&) = delete;

    // The run components belong to; set while a runtime exists.
    static runtime& current();
    static bool exists();

    // One frame of dt seconds of engine time, in this order:
    //   1. first frame: on_first_frame for every active, enabled component made before this frame
    //   2. fixed steps: the accumulator gains dt × time_scale; for each whole fixed step (at most
    //      max_fixed_steps): on_fixed_step of every component, moved objects' bodies placed and
    //      walking characters given their moves, one physics step (the characters walk after the
    //      bodies), bodies' and characters' poses written back, then trigger enter / stay / leave
    //      and collision calls
    //   3. per-frame: on_update
    //   4. due delayed calls, then routines whose wait (seconds or one frame) is over, then events
    //      queued from other threads (main_thread())
    //   5. after all updates: on_late_update
    //   6. end of frame: routines waiting for it, deferred destroys, the store's commit, then the
    //      scene switch if one is requested and ready (the old scene's components get on_destroy;
    //      each active component of the new one gets on_created, in scene order)
    //   7. a quit requested so far (application::quit: by the game, a window or a signal) takes the
    //      quit path instead of the scene switch; a frame called with a quit already requested runs
    //      nothing but the quit path, and after the quit path frames do nothing
    // Components made during a frame get their first call in the next one. Destroyed objects and
    // components stay findable until step 6 but get no further calls. Time scale 0 stops game
    // time, so fixed steps, delayed calls and waits all halt; engine time goes on.
    void frame(float dt);

    // Starts the run on a scene of the build list, at once.
    bool start(int build_index);
    // The application's quit path, the one way out of every run: on_application_quit reaches every
    // live component, then the store commits (trying at once to open a store that could not be
    // opened for writing). It runs once; later calls do nothing. Hosts call it whenever a run ends
    // (script end, window closed, signal, the game's request between frames).
    void quit();
    bool has_quit() const { return quit_done_; }
    // Pausing (focus lost, window minimised) commits the store at once, as quitting does.
    void pause(bool paused);

    scene* active_scene() const { return scene_.get(); }
    store& prefs() { return *store_; }
    time_state& time() { return time_; }
    input_state& input() { return input_; }
    application& app() { return app_; }
    scene_manager& scenes() { return scenes_; }
    material_library& materials() { return materials_; }
    scheduler& tasks() { return scheduler_; }
    audio_state& audio() { return audio_; }
    physics_world* physics() { return physics_.get(); }
    // Where other threads post work for the main thread; lives as long as the runtime.
    main_thread_queue& main_thread() { return *main_thread_; }

    // A live copy of a template, named "<name>(Clone)", at the given pose (world space). Its
    // components get on_created now and their first frame on the next frame.
    game_object* instantiate(const object_template& t, std::optional<vec3> position = {},
                             std::optional<quat> rotation = {}, game_object* parent = nullptr);

    // Loads a scene file into a scene of its own without making it current; errors are returned.
    std::unique_ptr<scene> load_scene_file(const std::string& file, const std::string& name, int index,
                                           std::vector<std::string>& errors);

    int max_fixed_steps = 8;
    std::uint64_t frame_number() const { return time_.frame_count_; }
    // Bumped whenever objects or components come or go (a scene switch included): a component
    // may keep what it found in the scene while this stays the same.
    std::uint64_t structure_version() const { return structure_version_; }

    // Called by components and objects; not for game code.
    void on_component_attached(component& c);
    void on_object_activation(game_object& o, bool now_active);
    void register_collider(collider& c);
    void unregister_collider(collider& c);
    collider* collider_of(body_handle b) const;
    void register_character(character_controller& c);
    void unregister_character(character_controller& c);
    void mark_destroyed(game_object& o);
    void mark_destroyed(component& c);
    void note_structure_change() { ++structure_version_; }

private:
    void adopt(game_object& root);  // registers and creates the components of a new live subtree
    void switch_scene(int index);
    void run_fixed_step();
    void dispatch_triggers();
    void sweep_destroyed();
    void destroy_now(game_object& o);
    template <class F>
    void each_live_component(F&& f);

    time_state time_;
    input_state input_;
    application app_;
    material_library materials_;
    scene_manager scenes_;
    scheduler scheduler_;
    audio_state audio_;
    std::unique_ptr<store> store_;
    std::unique_ptr<physics_world> physics_;
    std::unique_ptr<scene> scene_;
    std::shared_ptr<main_thread_queue> main_thread_ = std::make_shared<main_thread_queue>();
    bool quit_done_ = false;

    std::vector<component*> components_;  // every attached component of the live scene, in creation order
    std::vector<game_object*> destroyed_objects_;
    std::vector<component*> destroyed_components_;
    std::map<body_handle, collider*> colliders_;
    std::uint64_t structure_version_ = 0;
    std::map<character_handle, character_controller*> characters_;
    std::set<std::pair<body_handle, body_handle>> overlaps_;
    std::set<std::pair<body_handle, body_handle>> touching_;
};

}  // namespace engine
