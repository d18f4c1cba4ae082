/*
 * Wraps each runtime step with window events before it and sound, drawing and presenting after it.
 * A caller may use frame, or call begin_frame, step the runtime and call end_frame in that order.
 */
#include "engine/frame_host.h"

#include "engine/runtime.h"

namespace engine {

namespace {
constexpr std::size_t overlay_frames = 120;
}

frame_host::frame_host(runtime& rt, window_system& window, renderer& draw, audio_device& sound)
    : rt_(rt), window_(window), renderer_(draw), sound_(sound) {}

void frame_host::begin_frame() {
    window_.apply(rt_.app());
    window_.poll(rt_, pointer_);
    // Only a change of state is passed on, so sound and game hear of each pause or return once.
    bool now_inactive = window_.minimised() || !window_.focused();
    if (now_inactive != inactive_) {
        inactive_ = now_inactive;
        sound_.suspend(inactive_);
        rt_.pause(inactive_);
    }
}

void frame_host::draw() {
    if (scene* s = rt_.active_scene()) pointer_.refresh(*s);
    renderer_.draw(rt_, {&pointer_, &overlay_});
}

void frame_host::end_frame() {
    audio_frame f = tracker_.next(rt_);
    // The rpm is filled in first, so vehicle_sound can read or override it before the sound plays.
    if (engine_rpm) f.engine_rpm = engine_rpm();
    if (vehicle_sound) vehicle_sound(f);
    sound_.play(f);
    auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier end to measure from. After that the newest 120 times are
    // kept, the oldest leaving first.
    if (last_end_ != std::chrono::steady_clock::time_point{}) {
        overlay_.frame_ms.push_back(std::chrono::duration<float, std::milli>(now - last_end_).count());
        if (overlay_.frame_ms.size() > overlay_frames) overlay_.frame_ms.erase(overlay_.frame_ms.begin());
    }
    last_end_ = now;
    if (!window_.minimised()) {
        draw();
        // Pictures are taken after drawing and before the frame is presented.
        for (auto& path : rt_.app().take_screenshot_requests()) renderer_.capture(path);
        window_.present();
    } else {
        // Nothing is seen while minimised; requests are not kept for later.
        for (auto& path : rt_.app().take_screenshot_requests()) renderer_.capture(path);
    }
}

void frame_host::frame(float dt) {
    begin_frame();
    rt_.frame(dt);
    end_frame();
}

bool frame_host::capture(const std::string& png_path) {
    draw();
    return renderer_.capture(png_path);
}

}  // namespace engine
