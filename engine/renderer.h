#pragma once
// The drawing seam. A renderer draws a frame of the active scene: its cameras in depth order into
// their viewports (meshes with their materials, lit by the scene's lights), then the UI canvases
// on top. Headless runs use null_renderer, which draws nothing and takes no pictures.
#include <string>
#include <vector>

namespace engine {

class runtime;
class ui_pointer_router;

struct frame_overlay {
    bool shown = false;
    std::vector<float> frame_ms;  // recent frame times, oldest first
};

struct draw_request {
    const ui_pointer_router* pointer = nullptr;  // for pressed, hovered and focused looks; may be null
    const frame_overlay* overlay = nullptr;      // the developer's frame-time overlay; may be null
};

class renderer {
public:
    virtual ~renderer() = default;
    // Draws into the window's back buffer; the window system shows it.
    virtual void draw(runtime& rt, const draw_request& request) = 0;
    // Writes what was last drawn, UI included, as a PNG. False (and a log line) when it cannot.
    virtual bool capture(const std::string& png_path) = 0;
    virtual std::string name() const = 0;
};

class null_renderer final : public renderer {
public:
    void draw(runtime&, const draw_request&) override { ++frames_; }
    bool capture(const std::string& png_path) override;
    std::string name() const override { return "none"; }
    long frames() const { return frames_; }

private:
    long frames_ = 0;
};

}  // namespace engine
