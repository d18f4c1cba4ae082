/*
 * Loads the target scenes in turn into one shared runtime, sending loader errors to err and a line
 * for each clean scene to out. A failure only raises a count, so the scenes after it are still
 * tried; an unreadable build list is the one early exit.
 */
#include "app/validate.h"

#include <ostream>

#include "app/game_setup.h"
#include "engine/runtime.h"

namespace app {

int validate_scenes(const std::string& assets_dir, const std::vector<std::string>& files, std::ostream& out,
                    std::ostream& err) {
    register_all_types();
    engine::runtime rt(std::make_unique<engine::store>(), nullptr);
    std::vector<engine::build_entry> targets;
    if (files.empty()) {
        if (!rt.scenes().load_build_list(assets_dir + "/scenes/build_list.json")) {
            err << "the build list under " << assets_dir << "/scenes cannot be read\n";
            return 1;
        }
        targets = rt.scenes().entries();
    } else {
        for (auto& f : files) targets.push_back({f, f});
    }
    int bad = 0;
    // Materials are checked only along with the build list; when files are named, materials.json
    // is not loaded here.
    if (files.empty()) {
        std::vector<std::string> errors;
        rt.materials().load_file(assets_dir + "/materials.json", errors);
        for (auto& e : errors) err << e << "\n";
        if (!errors.empty()) ++bad;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::vector<std::string> errors;
        rt.load_scene_file(targets[i].file, targets[i].name, static_cast<int>(i), errors);
        for (auto& e : errors) err << e << "\n";
        if (!errors.empty()) ++bad;
        else out << "ok " << targets[i].name << " (" << targets[i].file << ")\n";
    }
    return bad ? 1 : 0;
}

}  // namespace app
