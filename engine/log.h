#pragma once
// The debug log: diagnostic lines for developers only, never shown to the player.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class log_level { info, warning, error };

struct log_line {
    log_level level;
    std::string text;
};

// One process-wide log. Lines are kept so tests and the runner can read what was logged;
// a sink (the runner's stderr printer) sees each line as it is written.
class debug_log {
public:
    static void info(std::string_view text) { write(log_level::info, text); }
    static void warning(std::string_view text) { write(log_level::warning, text); }
    static void error(std::string_view text) { write(log_level::error, text); }
    static void write(log_level level, std::string_view text);

    static const std::vector<log_line>& lines();
    static bool contains(std::string_view text);
    static void clear();
    static void set_sink(std::function<void(const log_line&)> sink);
};

const char* to_string(log_level level);

}  // namespace engine
