#include "game/presentation/scren_shot_capture.h"

#include <filesystem>
#include <set>

#include "engine/application.h"
#include "engine/input_state.h"
#include "engine/log.h"

namespace game {

namespace {
// Names asked for in this run: a shot asked for is written at the end of its frame, so the file
// may not be there yet when the next press looks.
std::set<std::string>& taken() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

std::string ScrenShotCapture::next_file() {
    const std::string& dir = app().data_directory();
    if (dir.empty()) return {};
    namespace fs = std::filesystem;
    for (;; ++_shotIndex) {
        if (_shotIndex < 0) _shotIndex = 0;
        std::string file = (fs::path(dir) / ("ScrenShot" + std::to_string(_shotIndex) + ".png")).string();
        // Anything at the name (a link included, even one to nowhere) keeps it: nothing is overwritten.
        std::error_code ec;
        if (taken().contains(file)) continue;
        const fs::file_type type = fs::symlink_status(file, ec).type();
        if (type == fs::file_type::none) return {};  // the folder can't be looked into
        if (type != fs::file_type::not_found) continue;
        taken().insert(file);
        ++_shotIndex;
        return file;
    }
}

void ScrenShotCapture::on_update() {
    if (!input().key_down("p")) return;
    const std::string file = next_file();
    if (file.empty()) {
        engine::debug_log::warning("ScrenShotCapture: no data directory to write to; no screenshot taken");
        return;
    }
    if (superSize != 1) engine::debug_log::info("ScrenShotCapture: the shot is taken at the window's own size");
    app().request_screenshot(file);
    // The window's renderer writes it at the end of the frame and logs whether it was written.
    engine::debug_log::info("ScrenShotCapture: asked for " + file);
}

}  // namespace game
