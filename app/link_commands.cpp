/*
 * Feeds push tokens and messages into the game and compares the addresses it handed to the opener.
 * The two expect commands share one check and one handler, which tell them apart by the second
 * word.
 */
#include "app/link_commands.h"

#include <limits>
#include <string>

#include "app/script_runner.h"
#include "platform/links/address_opener.h"
#include "platform/push/push_messaging.h"

namespace app {
namespace {

std::string check_push(script_command& c) {
    const auto& w = c.words;
    if (w.size() == 3 && w[1] == "token") return "";
    // SENDER may be followed by any number of words, or none, while a token must be a single word.
    if (w.size() >= 3 && w[1] == "message") return "";
    return "push takes token TOKEN or message SENDER [TEXT]";
}

script_result push(command_env&, const script_command& c) {
    const auto& w = c.words;
    if (w[1] == "token") {
        platform::push_messaging::send_token(w[2]);
    } else {
        platform::push_messaging::send_message({w[2], c.after(3)});
    }
    return script_result::finished;
}

std::string check_expect_opened(script_command& c) {
    const auto& w = c.words;
    // A bad count gets its own message here instead of falling through to the general one.
    if (w.size() == 3 && w[1] == "opened")
        return take_whole(c, 2, 0, std::numeric_limits<int>::max()) ? "" : "expect opened takes a count";
    if (w.size() == 3 && w[1] == "opened-last") return "";
    return "expect opened takes a count; expect opened-last takes an address";
}

script_result expect_opened(command_env& env, const script_command& c) {
    const auto& opened = platform::address_opener::opened();
    if (c.words[1] == "opened") {
        // The check caps the count at the largest int, so the expected number stays in the range
        // of the type compared here.
        if (static_cast<int>(opened.size()) != c.numbers[0])
            return env.fail(c.words[2] + " addresses opened", std::to_string(opened.size()));
        return script_result::finished;
    }
    // An empty list has no back(), so the word none takes its place, both in the comparison and in
    // the failure message.
    const std::string have = opened.empty() ? "none" : opened.back();
    if (have != c.words[2]) return env.fail(c.words[2] + " opened last", have);
    return script_result::finished;
}

}  // namespace

void register_link_commands() {
    add_script_command("push", check_push, push);
    add_script_command("expect opened", check_expect_opened, expect_opened);
    // Each name needs its own registration, though the functions are the same.
    add_script_command("expect opened-last", check_expect_opened, expect_opened);
}

}  // namespace app
