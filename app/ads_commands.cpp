#include "app/ads_commands.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/ads/ad_sdk.h"

namespace app {
namespace {

std::optional<int> whole(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> seconds(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

script_result ads(command_env& env, const std::vector<std::string>& w) {
    platform::ad_sdk& sdk = platform::ad_sdk::current();
    if (w.size() == 3 && w[1] == "fill" && (w[2] == "on" || w[2] == "off")) {
        platform::ad_sdk::set_fill(w[2] == "on");
        return script_result::finished;
    }
    if (w.size() == 4 && w[1] == "delay" && (w[2] == "load" || w[2] == "show")) {
        auto s = seconds(w[3]);
        if (!s) return env.malformed("ads delay takes seconds of 0 or more");
        if (w[2] == "load") sdk.set_load_delay(*s);
        else sdk.set_show_time(*s);
        return script_result::finished;
    }
    if (w.size() == 2 && w[1] == "settle") {
        if (!settle_ads(env.rt, env.step)) return env.fail("the ad SDK to settle", "still busy after 60 frames");
        return script_result::finished;
    }
    return env.malformed("ads takes fill on|off, delay load|show SECONDS or settle");
}

script_result expect_ads(command_env& env, const std::vector<std::string>& w) {
    // w: expect ads WHAT VALUE
    platform::ad_sdk& sdk = platform::ad_sdk::current();
    if (w.size() == 4 && (w[2] == "interstitials" || w[2] == "rewarded")) {
        auto n = whole(w[3]);
        if (!n) return env.malformed("expect ads " + w[2] + " takes a count");
        int have = w[2] == "interstitials" ? sdk.interstitials_shown() : sdk.rewarded_shown();
        if (have != *n) return env.fail(w[3] + " " + w[2] + " shown", std::to_string(have));
        return script_result::finished;
    }
    if (w.size() == 4 && w[2] == "banner" && (w[3] == "shown" || w[3] == "hidden")) {
        const char* have = sdk.banner_shown() ? "shown" : "hidden";
        if (w[3] != have) return env.fail("the banner " + w[3], have);
        return script_result::finished;
    }
    return env.malformed("expect ads takes interstitials N, rewarded N or banner shown|hidden");
}

}  // namespace

bool settle_ads(engine::runtime& rt, const std::function<void()>& step, int max_rounds) {
    platform::ad_sdk& sdk = platform::ad_sdk::current();
    for (int round = 0; round < max_rounds; ++round) {
        if (!sdk.wait_idle(std::chrono::seconds(10))) return false;
        step();
        // What the frame handled may have asked for more (a reload after a close).
        if (sdk.idle() && rt.main_thread().size() == 0) return true;
    }
    return false;
}

void register_ads_commands() {
    add_script_command("ads", ads);
    add_script_command("expect ads", expect_ads);
}

}  // namespace app
