#pragma once
// Opens an address in the browser or the store application, as a phone's "open URL" call does.
// Only http, https and the store's own scheme are opened; anything else, or an address with
// control characters or spaces, is refused with a log line. The desktop opener runs without a
// shell, from an argument vector, so an address can never become a command. Headless runs only
// log. The caller is not told whether the page opened.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class address_opener {
public:
    enum class mode { log_only, desktop };

    // The store's own scheme ("market" for addresses like market://details?id=...).
    static constexpr std::string_view store_scheme = "market";

    // Whether the address may be opened at all.
    static bool acceptable(std::string_view address);

    // Opens it where the mode allows; returns whether it was handed on (false: refused).
    static bool open(std::string_view address);

    static void set_mode(mode m);
    static mode current_mode();
    // The program run for the desktop (default "xdg-open"), with the address as its one argument.
    static void set_desktop_program(std::string program);
    // Every address handed on so far in this process, for tests and scripts.
    static const std::vector<std::string>& opened();
    static void reset_for_new_run();
};

}  // namespace platform
