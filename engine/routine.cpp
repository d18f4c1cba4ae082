/*
 * Covers the end of a coroutine: an exception escaping its body is logged, and its frame is
 * destroyed by the routine still holding the handle. After release() that duty lies with whoever
 * took the handle.
 */
#include "engine/routine.h"

#include <exception>
#include <string>

#include "engine/log.h"

namespace engine {

void routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on.
    try {
        // Rethrows the exception in flight so the handlers can tell its type.
        throw;
    } catch (const std::exception& e) {
        debug_log::error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        debug_log::error("routine ended by an unknown exception");
    }
}

routine& routine::operator=(routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far goes first; overwriting its handle would leak it.
        if (h_) h_.destroy();
        h_ = other.h_;
        other.h_ = {};
    }
    return *this;
}

routine::~routine() {
    if (h_) h_.destroy();
}

}  // namespace engine
