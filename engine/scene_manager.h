#pragma once
// The build list (build index <-> scene name) and requests to change scene.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct build_entry {
    std::string name;
    std::string file;  // path of the scene data
};

class scene_manager {
public:
    // Reads the build list file: {"scenes": [{"name": ..., "file": ...}, ...]}, files relative to it.
    // Returns false (with an error logged) when the list cannot be read.
    bool load_build_list(const std::string& path);
    void set_build_list(std::vector<build_entry> entries) { entries_ = std::move(entries); }
    const std::vector<build_entry>& entries() const { return entries_; }
    std::optional<int> index_of(std::string_view name) const;

    // The switch happens at the end of the current frame. An index or name not in the build list
    // is refused with an error line and the current scene stays.
    void load(int build_index);
    void load(std::string_view name);
    // The engine switches once the scene is ready (the end of the next frame).
    void load_async(int build_index);
    void load_async(std::string_view name);

    int current_index() const { return current_index_; }
    const std::string& current_name() const { return current_name_; }

    struct request {
        int index;
        bool background;
        std::uint64_t ready_frame;
    };
    const std::optional<request>& pending() const { return pending_; }

private:
    friend class runtime;
    void request_load(int index, bool background);
    std::vector<build_entry> entries_;
    std::optional<request> pending_;
    int current_index_ = -1;
    std::string current_name_;
    std::uint64_t frame_ = 1;  // the frame running now; between frames, the one about to run
};

}  // namespace engine
