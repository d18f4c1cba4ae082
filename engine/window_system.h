#pragma once
// The platform seam: a window with its events. poll() turns the player's keys, mouse, fingers
// and game controllers into the engine's input_state and UI pointer events, and notices focus,
// minimising and closing; present() shows what the renderer drew. Headless runs use
// null_window_system: no events, always focused, never closed.
#include <string>

namespace engine {

class runtime;
class ui_pointer_router;
class application;

class window_system {
public:
    virtual ~window_system() = default;
    virtual void poll(runtime& rt, ui_pointer_router& ui) = 0;
    virtual void present() = 0;
    // Follows the application facade: resolution, full screen, frame-rate pacing (vsync).
    virtual void apply(application& app) = 0;
    virtual bool close_requested() const = 0;
    virtual bool minimised() const = 0;
    virtual bool focused() const = 0;
    virtual std::string name() const = 0;
};

class null_window_system final : public window_system {
public:
    void poll(runtime&, ui_pointer_router&) override {}
    void present() override {}
    void apply(application&) override {}
    bool close_requested() const override { return false; }
    bool minimised() const override { return false; }
    bool focused() const override { return true; }
    std::string name() const override { return "none"; }
};

}  // namespace engine
