/*
 * Checks an address, records it, then logs it, hands it to the browser page or starts a separate
 * program with it, depending on the mode and the platform. The mode, the program name and the list
 * of accepted addresses live in one process-wide state without a lock. A refused address is
 * neither recorded nor passed on, and a program that fails to start still counts as handed on.
 */
#include "platform/links/address_opener.h"

#include <spawn.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace platform {
namespace {

struct opener_state {
    // Until set_mode is called nothing is launched; addresses are only logged and recorded.
    address_opener::mode mode = address_opener::mode::log_only;
    std::string program = "xdg-open";
    std::vector<std::string> opened;
};

opener_state& state() {
    static opener_state s;
    return s;
}

bool starts_with_scheme(std::string_view address, std::string_view scheme) {
    if (address.size() <= scheme.size() + 1) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = address[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i]) return false;
    }
    return address[scheme.size()] == ':';
}

// A short printable form for the log: an address refused for its bytes is not written as it is.
std::string printable(std::string_view address) {
    std::string out;
    for (char c : address.substr(0, 200)) {
        // Without the unsigned cast, bytes above 0x7f could be negative and would be replaced as
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (address.size() > 200) out += "...";
    return out;
}

}  // namespace

bool address_opener::acceptable(std::string_view address) {
    if (address.empty() || address.size() > 2048) return false;
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;  // control characters and spaces
    }
    if (starts_with_scheme(address, "http") || starts_with_scheme(address, "https"))
        return address.find("://") != std::string_view::npos && address.size() > address.find("://") + 3;
    return starts_with_scheme(address, store_scheme);
}

bool address_opener::open(std::string_view address) {
    if (!acceptable(address)) {
        engine::debug_log::warning("links: refused to open \"" + printable(address) +
                                   "\": only http, https and " + std::string(store_scheme) + " addresses are opened");
        return false;
    }
    opener_state& s = state();
    // Recorded before the mode is looked at, so the list is the same whether addresses are logged
    // or opened.
    s.opened.emplace_back(address);
    if (s.mode == mode::log_only) {
        engine::debug_log::info("links: would open " + std::string(address));
        return true;
    }
    // A string_view need not end in a null character, which both the browser call and the argument
    // vector rely on.
    const std::string target(address);
#ifdef __EMSCRIPTEN__
    // The page's browser opens it beside the game.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, target.c_str());
    engine::debug_log::info("links: opening " + target);
    return true;
#else
    // The vector must end in a null pointer. The const_cast is there because the spawn call takes
    // char* arguments, though it does not modify the strings.
    std::vector<char*> argv{s.program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, s.program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself rather than setting errno, so rc goes to
    // strerror.
    if (rc != 0) {
        engine::debug_log::warning("links: could not run " + s.program + ": " + std::strerror(rc));
        return true;  // handed on; whether it opened is not the game's business
    }
    engine::debug_log::info("links: opening " + target);
    // The opener may outlive the frame; reap it off the main thread so no zombie is left.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated on EINTR; any other result ends the
        // thread. The pid is captured by value because this thread can outlive the call that
        // started it.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

void address_opener::set_mode(mode m) { state().mode = m; }
address_opener::mode address_opener::current_mode() { return state().mode; }
void address_opener::set_desktop_program(std::string program) { state().program = std::move(program); }
const std::vector<std::string>& address_opener::opened() { return state().opened; }
// Clears only the record; the mode and the program stay as set.
void address_opener::reset_for_new_run() {
    state().opened.clear();
}

}  // namespace platform
