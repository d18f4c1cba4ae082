/*
 * Keeps log lines in one process-wide store and hands each new one to an optional sink. A line is
 * stored before the sink runs, so lines() already includes it.
 */
#include "engine/log.h"

#include <cstddef>

namespace engine {
namespace {

// Long sessions must not grow the kept lines without bound.
constexpr std::size_t kept_lines_limit = 20000;

struct log_state {
    std::vector<log_line> lines;
    std::function<void(const log_line&)> sink;
};

log_state& state() {
    static log_state s;
    return s;
}

}  // namespace

void debug_log::write(log_level level, std::string_view text) {
    auto& s = state();
    // At 20000 lines the oldest 10000 go before the new one is added, leaving 10001. Dropping them
    // in bulk spares shifting the whole list on every write.
    if (s.lines.size() >= kept_lines_limit) s.lines.erase(s.lines.begin(), s.lines.begin() + kept_lines_limit / 2);
    s.lines.push_back({level, std::string(text)});
    // The reference points into the list, so a sink must copy a line it wants to keep.
    if (s.sink) s.sink(s.lines.back());
}

const std::vector<log_line>& debug_log::lines() { return state().lines; }

bool debug_log::contains(std::string_view text) {
    for (const auto& line : state().lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void debug_log::clear() { state().lines.clear(); }

void debug_log::set_sink(std::function<void(const log_line&)> sink) { state().sink = std::move(sink); }

const char* to_string(log_level level) {
    switch (level) {
        case log_level::info: return "info";
        case log_level::warning: return "warning";
        case log_level::error: return "error";
    }
    return "info";
}

}  // namespace engine
