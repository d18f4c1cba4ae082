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
        std::error_code ec;
        if (taken().contains(file) || fs::exists(file, ec)) continue;
        taken().insert(file);
        ++_shotIndex;
        return file;
    }
}

void ScrenShotCapture::on_update() {
    if (!input().key_down("p")) return;
    const std::string file = next_file();
    if (file.empty()) {
        engine::debug_log::warning("ScrenShotCapture: no data directory; no screenshot taken");
        return;
    }
    if (superSize != 1) engine::debug_log::info("ScrenShotCapture: the shot is taken at the window's own size");
    app().request_screenshot(file);
    engine::debug_log::info("ScrenShotCapture: " + file);
}

}  // namespace game
