// The drivesim binary with a scene of ads: DRIVESIM_AD_FILL decides whether the network fills
// from the start, and scripts wait for the SDK and check what it showed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace adstest {
namespace {

namespace fs = std::filesystem;

// Each test writes this one scene into a temporary asset directory, runs the game binary on a
// script in a child process and expects exit status 0. The real checks are the script's expect
// lines; the captured output is attached to a failure to show which one did not hold. Both tests
// share the same opening commands and differ in the fill variable and in what they expect after
// clicking the scene's buttons.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Money", "components": [{"type": "Button", "on_click": [{"target": "Ads", "op": "ShowAd"}]}]},
    {"name": "Gecis", "components": [{"type": "Button", "on_click": [{"target": "Ads", "op": "DirectGecisShow"}]}]}
  ]},
  {"name": "Ads", "components": [
    {"type": "BannerReklam", "idAndroid": "banner-unit"},
    {"type": "AdsGecis", "id_Android": "inter-unit"},
    {"type": "odulluReklam", "id": "video-unit", "RewardedButton": "Canvas/Money"},
    {"type": "AdsManager", "adsGecis": "Ads", "odulluReklam": "Ads", "bannerReklam": "Ads"}]}
]})";

class AdsBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "drivesim-ads-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string of our own and
        // not a literal.
        dir_ = mkdtemp(tmpl.data());
        fs::create_directories(dir_ / "assets/scenes");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the binary is started.
        std::ofstream(dir_ / "assets/scenes/build_list.json") << R"({"scenes": [{"name": "Ads", "file": "ads.json"}]})";
        std::ofstream(dir_ / "assets/scenes/ads.json") << kScene;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Exit status of a headless run of the script; env is put before the command.
    int play(const std::string& env, const std::string& script, std::string& output) {
        std::ofstream(dir_ / "s.script") << script;
        // The shell reads env in front of the command, so it can be an assignment or an env call.
        // Error output is merged into the pipe so that it is captured too.
        std::string cmd = env + " DRIVESIM_ASSETS=" + (dir_ / "assets").string() + " " + DRIVESIM_BINARY +
                          " --headless --data-dir " + (dir_ / "data").string() + " --script " +
                          (dir_ / "s.script").string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        std::array<char, 4096> buf{};
        while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
        // The pipe has been read to its end by now, so the child cannot block on a full one. A
        // child ended by a signal gives -1, which no normal exit status can equal.
        int raw = pclose(p);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path dir_;
};

// Ends with a newline so that each test can append its own commands directly.
constexpr const char* kSetUp = "ads delay load 0.001\nads delay show 0.001\nframes 1\nads settle\n";

TEST_F(AdsBinaryTest, WithFillTheStartAdsLoadAndTheFixedPointShowsAnInterstitial) {
    std::string out;
    // The variable is removed in case the test's own environment sets it; this run covers the
    // default, which is to fill.
    EXPECT_EQ(play("env -u DRIVESIM_AD_FILL", std::string(kSetUp) +
                                                  "expect ads banner shown\n"
                                                  "click Canvas/Gecis\nads settle\n"
                                                  "expect ads interstitials 1\nexpect ads banner hidden\n"
                                                  "click Canvas/Money\nads settle\n"
                                                  "expect ads rewarded 1\nexpect store GameScore 2500\n",
                   out),
              0)
        << out;
}

TEST_F(AdsBinaryTest, DrivesimAdFillOffStartsTheRunWithoutFill) {
    std::string out;
    // The last check wants the key to be absent, which is stricter than a score of 0: no reward
    // was ever written.
    EXPECT_EQ(play("DRIVESIM_AD_FILL=off", std::string(kSetUp) +
                                               "expect ads banner hidden\n"
                                               "click Canvas/Gecis\nads settle\n"
                                               "expect ads interstitials 0\nexpect ads rewarded 0\nexpect missing GameScore\n",
                   out),
              0)
        << out;
}

}  // namespace
}  // namespace adstest
