/*
 * Each command here pairs a check, which returns an empty string for a well-formed line or else
 * the message to show, with a handler that carries the line out. The checks also fill c.numbers,
 * so the handlers index words and numbers without testing them again. Both handlers fetch the
 * current SDK on each call and keep nothing between lines. settle_ads needs no script, just a
 * runtime and a function that runs one frame.
 */
#include "app/ads_commands.h"

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/ads/ad_sdk.h"

namespace app {
namespace {

std::string check_ads(script_command& c) {
    const auto& w = c.words;
    if (w.size() == 3 && w[1] == "fill" && (w[2] == "on" || w[2] == "off")) return "";
    if (w.size() == 4 && w[1] == "delay" && (w[2] == "load" || w[2] == "show" || w[2] == "close"))
        return take_number(c, 3, 0, script_limits::ad_delay) ? "" : "ads delay takes seconds from 0 to 3600";
    if (w.size() == 2 && w[1] == "settle") return "";
    return "ads takes fill on|off, delay load|show|close SECONDS or settle";
}

script_result ads(command_env& env, const script_command& c) {
    const auto& w = c.words;
    platform::ad_sdk& sdk = platform::ad_sdk::current();
    if (w[1] == "fill") {
        platform::ad_sdk::set_fill(w[2] == "on");
    } else if (w[1] == "delay") {
        // The final else stands for close, since the check lets no other word through; a word
        // added to the check needs its own branch here.
        if (w[2] == "load") sdk.set_load_delay(c.numbers[0]);
        else if (w[2] == "show") sdk.set_show_time(c.numbers[0]);
        else sdk.set_close_delay(c.numbers[0]);
    } else if (!settle_ads(env.rt, env.step)) {
        // The 60 repeats the default of max_rounds, which this call relies on, so the two change
        // together.
        return env.fail("the ad SDK to settle", "still busy after 60 frames");
    }
    return script_result::finished;
}

// c: expect ads WHAT VALUE
std::string check_expect_ads(script_command& c) {
    const auto& w = c.words;
    if (w.size() == 4 && (w[2] == "interstitials" || w[2] == "rewarded"))
        return take_whole(c, 3, 0, std::numeric_limits<int>::max()) ? "" : "expect ads " + w[2] + " takes a count";
    if (w.size() == 4 && w[2] == "banner" && (w[3] == "shown" || w[3] == "hidden")) return "";
    return "expect ads takes interstitials N, rewarded N or banner shown|hidden";
}

script_result expect_ads(command_env& env, const script_command& c) {
    const auto& w = c.words;
    platform::ad_sdk& sdk = platform::ad_sdk::current();
    if (w[2] == "banner") {
        const char* have = sdk.banner_shown() ? "shown" : "hidden";
        if (w[3] != have) return env.fail("the banner " + w[3], have);
        return script_result::finished;
    }
    int have = w[2] == "interstitials" ? sdk.interstitials_shown() : sdk.rewarded_shown();
    if (have != c.numbers[0]) return env.fail(w[3] + " " + w[2] + " shown", std::to_string(have));
    return script_result::finished;
}

}  // namespace

// Example: a close handled in round 0 starts a reload, so the SDK is not idle after that step;
// round 1 waits for the load, runs the frame that handles its answer and returns true if nothing
// more is queued.
bool settle_ads(engine::runtime& rt, const std::function<void()>& step, int max_rounds) {
    platform::ad_sdk& sdk = platform::ad_sdk::current();
    for (int round = 0; round < max_rounds; ++round) {
        // Once the way out is taken no frame runs, so there is nothing more to wait for.
        if (rt.app().quit_requested()) return true;
        // A timeout gives up at once, without running another frame.
        if (!sdk.wait_idle(std::chrono::seconds(10))) return false;
        step();
        // What the frame handled may have asked for more (a reload after a close).
        if (sdk.idle() && rt.main_thread().size() == 0) return true;
    }
    return false;
}

void register_ads_commands() {
    add_script_command("ads", check_ads, ads);
    add_script_command("expect ads", check_expect_ads, expect_ads);
}

}  // namespace app
