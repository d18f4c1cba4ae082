/*
 * Answers a headless run's picture request with a logged warning and false, writing no file.
 */
#include "engine/renderer.h"

#include "engine/log.h"

namespace engine {

bool null_renderer::capture(const std::string& png_path) {
    debug_log::warning("no picture taken for " + png_path + ": this run draws nothing (headless)");
    return false;
}

}  // namespace engine
