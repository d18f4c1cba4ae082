// The drivesim binary without --headless: a window on SDL's offscreen driver, the screenshot
// command, and the fall-back to headless where no window can be opened.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct run_result {
    int status = -1;
    std::string output;
};

class WindowBinary : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "drivesim-windowbin-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    // env goes before the command; the script is written to the directory.
    run_result run(const std::string& env, const std::string& script, const std::string& extra = "") {
        std::ofstream(dir_ / "s.script") << script;
        std::string cmd = "env " + env + " " + DRIVESIM_BINARY + " " + extra + " --data-dir " + (dir_ / "data").string() +
                          " --script " + (dir_ / "s.script").string() + " 2>&1";
        run_result r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        std::array<char, 4096> buf{};
        while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
        int raw = pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return r;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // A one-frame run on a saved pose: in the sanitizer build LeakSanitizer's exit-time tracer
    // segfaults while reading this process's main thread (a crash of the tool, not a leak
    // report), so these runs go without the leak check; every other run keeps it.
    static constexpr const char* resume_env = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";
    fs::path dir_;
};

TEST_F(WindowBinary, ScriptPlaysInTheWindowAndScreenshotWritesWhatItShows) {
    auto r = run("SDL_VIDEODRIVER=offscreen", "wait 3\nscreenshot " + path("menu.png") + "\nexpect scene MainMenu\n");
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("window: SDL offscreen"), std::string::npos) << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path("menu.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << r.output;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Not one flat colour.
    int differing = 0;
    for (int i = 0; i < w * h; i += 97)
        if (px[i * 3] != px[0] || px[i * 3 + 1] != px[1] || px[i * 3 + 2] != px[2]) ++differing;
    stbi_image_free(px);
    EXPECT_GT(differing, 1000);
}

// The whole of a first session through SDL's own event queue, as a player's mouse and keys give
// it; each step leaves a picture.
TEST_F(WindowBinary, APlayersSessionWithMouseAndKeyboardFinishesLevelOneAndOpensLevelTwo) {
    std::ifstream in(std::string(DRIVESIM_TEST_DIR) + "/window/scripts/player_session.script");
    ASSERT_TRUE(in.good());
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at; (at = script.find("SHOTS")) != std::string::npos;) script.replace(at, 5, dir_.string());
    auto r = run("SDL_VIDEODRIVER=offscreen", script);
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* shot : {"1_menu", "2_showroom", "3_levels", "5_level", "7_parked", "8_finish", "9_level_two_open"})
        EXPECT_TRUE(fs::exists(dir_ / (std::string(shot) + ".png"))) << shot;
}

// A phone's system sending the app away mid-level: the level pauses as its pause button would,
// the store has what the pause saved, and a kill in the background loses none of it. The bus
// stands across both lanes, so the town's cars are taken off the road before it is put there.
TEST_F(WindowBinary, SentToTheBackgroundInALevelItPausesAndAKillThereLosesNothing) {
    auto r = run("SDL_VIDEODRIVER=offscreen",
                 "wait 4\ntraffic off\nteleport tag:Vehicle 2 3 60 90\nwait 2\napp background\nframes 1\n"
                 "expect timescale 0\nexpect active Canvas/StopPanel true\nexpect log \"the app went to the background\"\n"
                 "frames 30\ncrash\n",
                 "--scene 2");
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    auto again = run(resume_env, "frames 1\nexpect log KAYITLIIII\nexpect near tag:Vehicle 2 2 60 0.3\n", "--scene 2");
    EXPECT_EQ(again.status, 0) << again.output;
}

// Back in the foreground the pause panel waits for the player, who resumes with a finger.
TEST_F(WindowBinary, BackInTheForegroundThePausedLevelResumesByTouch) {
    auto r = run("SDL_VIDEODRIVER=offscreen",
                 "wait 4\napp background\nframes 10\napp foreground\nframes 2\nexpect log \"the app came back to the foreground\"\n"
                 "expect timescale 0\nexpect active Canvas/StopPanel true\nfinger tap Canvas/StopPanel/Resume\nframes 2\n"
                 "expect timescale 1\nexpect active Canvas/ControlPanel true\n",
                 "--scene 2");
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
}

// The system ending the app takes the quit path: the pose is saved and comes back next time.
TEST_F(WindowBinary, TheSystemEndingTheAppLeavesThroughTheQuitPath) {
    auto r = run("SDL_VIDEODRIVER=offscreen", "wait 4\ntraffic off\nteleport tag:Vehicle 2 3 60 90\nwait 2\napp terminate\nframes 5\nexpect scene Nowhere\n",
                 "--scene 2");
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    EXPECT_EQ(r.status, 0) << "the script stops at the close, before its failing check:\n" << r.output;
    EXPECT_NE(r.output.find("the system is ending the app"), std::string::npos) << r.output;
    auto again = run(resume_env, "frames 1\nexpect log KAYITLIIII\nexpect near tag:Vehicle 2 2 60 0.3\n", "--scene 2");
    EXPECT_EQ(again.status, 0) << again.output;
}

// A context lost in a level: the next frame builds every GL object again and the level still shows.
TEST_F(WindowBinary, ALostGLContextIsBuiltAgainAndTheLevelGoesOn) {
    auto r = run("SDL_VIDEODRIVER=offscreen",
                 "wait 4\ngl lose-context\nframes 2\nexpect gl-rebuilds 1\n"
                 "expect log \"the GL context was lost: programs, buffers and textures built again\"\n"
                 "drive 1 0 1\nscreenshot " + path("after.png") + "\nexpect gl-rebuilds 1\n",
                 "--scene 2");
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path("after.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << r.output;
    int differing = 0;
    for (int i = 0; i < w * h; i += 97)
        if (px[i * 3] != px[0] || px[i * 3 + 1] != px[1] || px[i * 3 + 2] != px[2]) ++differing;
    stbi_image_free(px);
    EXPECT_GT(differing, 1000);
    auto headless = run("", "frames 1\ngl lose-context\n", "--headless");
    EXPECT_EQ(headless.status, 1) << headless.output;
    EXPECT_NE(headless.output.find("found a headless run"), std::string::npos) << headless.output;
    for (const char* bad : {"gl reset", "gl", "gl lose-context now", "expect gl-rebuilds", "expect gl-rebuilds -1", "expect gl-rebuilds 2x"}) {
        auto m = run("", std::string("frames 1\n") + bad + "\n", "--headless");
        EXPECT_EQ(m.status, 2) << bad << "\n" << m.output;
        EXPECT_NE(m.output.find("line 2:"), std::string::npos) << bad << "\n" << m.output;
    }
}

TEST_F(WindowBinary, FingerAndAppCommandsNeedTheWindowAndAreCheckedFirst) {
    auto r = run("", "wait 3\nfinger tap Canvas/MainMenu/Showroom\n", "--headless");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("line 2: expected a window to touch, found a headless run"), std::string::npos) << r.output;
    for (const char* bad : {"finger press Canvas/MainMenu/Showroom", "finger tap Canvas/MainMenu/Showroom 10", "finger wheel 900",
                            "finger tap", "app sleep", "app background now"}) {
        auto m = run("", std::string("frames 1\n") + bad + "\n", "--headless");
        EXPECT_EQ(m.status, 2) << bad << "\n" << m.output;
        EXPECT_NE(m.output.find("line 2:"), std::string::npos) << bad << "\n" << m.output;
    }
}

// The same first session on a phone: fingers only, through SDL's finger events, each of the
// settings' control modes driven with its on-screen controls.
TEST_F(WindowBinary, APlayersSessionWithFingersOnlyPlaysEveryControlModeAndFinishesLevelOne) {
    std::ifstream in(std::string(DRIVESIM_TEST_DIR) + "/window/scripts/touch_session.script");
    ASSERT_TRUE(in.good());
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at; (at = script.find("SHOTS")) != std::string::npos;) script.replace(at, 5, dir_.string());
    ASSERT_EQ(script.find("mouse "), std::string::npos) << "fingers only";
    ASSERT_EQ(script.find("keyboard "), std::string::npos) << "fingers only";
    auto r = run("SDL_VIDEODRIVER=offscreen", script);
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* shot : {"1_menu", "3_settings", "5_level_wheel", "7_parked", "8_finish", "10_level_two_open", "11_level_buttons",
                             "13_level_tilt", "14_menu_again"})
        EXPECT_TRUE(fs::exists(dir_ / (std::string(shot) + ".png"))) << shot;
}

// An empty tank in a level: the out-of-fuel panel's ways out answer a finger and a mouse at their
// places in the window (the fuel panel over it, the fuel video, the retry).
TEST_F(WindowBinary, AnEmptyTanksWaysOutAnswerAFingerAndAMouse) {
    const std::string script =
        "store set SavedFuel float 0.05\nstore set GameScore int 1000\n"
        "ads fill on\nads delay load 0.05\nads delay show 0.05\n"
        "wait 3.5\ndrive 1 0 6\nframes 2\nexpect active Canvas/OutOfFuel true\nads settle\n"
        "screenshot " + path("out_of_fuel.png") + "\n"
        // Opening the fuel panel shows a full-screen ad first; the player closes it.
        "finger tap Canvas/OutOfFuel/BuyFuel\nframes 3\nads settle\nexpect ads interstitials 1\nfinger tap ad:close\nframes 3\n"
        "expect active Canvas/FuelPanel true\n"
        "mouse click Canvas/FuelPanel/Close\nframes 3\nexpect active Canvas/FuelPanel false\nexpect active Canvas/OutOfFuel true\n"
        "mouse click Canvas/OutOfFuel/Video\nframes 2\nads settle\nexpect ads rewarded 1\nexpect store SavedFuel 50\n"
        "frames 2\nexpect active Canvas/OutOfFuel false\nexpect fuel 49 50\n"
        "quit\n";
    auto r = run("SDL_VIDEODRIVER=offscreen", script, "--scene 3");
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir_ / "out_of_fuel.png"));
    const std::string retry =
        "store set SavedFuel float 0.05\nwait 3.5\ndrive 1 0 6\nframes 2\nexpect active Canvas/OutOfFuel true\n"
        "finger tap Canvas/OutOfFuel/Retry\nwait 1.5\nexpect scene 3\nexpect active Canvas/OutOfFuel false\n";
    r = run("SDL_VIDEODRIVER=offscreen", retry, "--scene 3");
    ASSERT_EQ(r.status, 0) << r.output;
}

// The bus's BRAKE held by a finger through a stop keeps it standing (still in first gear); lifted
// and pressed again, it reverses.
TEST_F(WindowBinary, TheBrakeHeldByAFingerHoldsTheBusAndAFreshPressReverses) {
    const std::string script =
        "store set SavedFuel float 50\nwait 3.5\n"
        "finger down control:gas\nwait 3\nfinger up control:gas\nframes 1\nexpect speed 10 80\n"
        "finger down control:brake\nwait 7\nexpect speed 0 0.5\nexpect text Canvas/ControlPanel/Dashboard/Gear 1\n"
        "finger up control:brake\nframes 5\nfinger down control:brake\nwait 2\n"
        "expect speed 2 40\nexpect text Canvas/ControlPanel/Dashboard/Gear R\nfinger up control:brake\n";
    auto r = run("SDL_VIDEODRIVER=offscreen", script, "--scene 1");
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
}

// A tuning category tapped by finger brings the camera over the part it changes (the roof from
// above).
TEST_F(WindowBinary, ATuningCategoryTappedFramesItsPart) {
    const std::string script =
        "wait 4\nfinger tap Canvas/MainMenu/Showroom\nframes 3\nfinger tap Canvas/SelectVehicle/Customize\nframes 3\n"
        "finger tap Canvas/customizePanel/Tuning\nframes 3\nfinger tap Canvas/TuningShop/Screen/Categories/Category4\n"
        "wait 2.5\nexpect near \"Main Camera\" 0 10 -4 1\n";
    auto r = run("SDL_VIDEODRIVER=offscreen", script);
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
}

// The paint shop by finger: STRIPES shows on the bus at once, at a low quality level and a high
// one, and CONFIRM says it kept the paint.
TEST_F(WindowBinary, ALiveryTappedShowsOnTheBusAndConfirmSaysSaved) {
    for (int quality : {1, 4}) {
        SCOPED_TRACE(quality);
        const std::string q = std::to_string(quality);
        const std::string script = "store set QualitySettings int " + q + "\nwait 4\n"
            "finger tap Canvas/MainMenu/Showroom\nframes 3\nfinger tap Canvas/SelectVehicle/Customize\nframes 3\n"
            "finger tap Canvas/customizePanel/Paint\nframes 10\nscreenshot " + path("plain" + q + ".png") + "\n"
            "finger tap Canvas/PaintShop/Screen/Body/Livery1\nframes 10\nexpect store 0Livery 1\n"
            "screenshot " + path("stripes" + q + ".png") + "\n"
            "finger tap Canvas/PaintShop/Screen/Confirm\nframes 3\nexpect text Canvas/PaintShop/Screen/Confirm/Label SAVED\n"
            "wait 2\nexpect text Canvas/PaintShop/Screen/Confirm/Label CONFIRM\n";
        auto r = run("SDL_VIDEODRIVER=offscreen", script);
        if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
        ASSERT_EQ(r.status, 0) << r.output;
        int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
        unsigned char* a = stbi_load(path("plain" + q + ".png").c_str(), &w, &h, &n, 3);
        unsigned char* b = stbi_load(path("stripes" + q + ".png").c_str(), &w2, &h2, &n, 3);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(w, w2);
        // The bus on the turntable stands in the middle of the screen, between the shop's panels.
        long changed = 0, seen = 0;
        for (int y = h * 35 / 100; y < h * 70 / 100; ++y)
            for (int x = w * 42 / 100; x < w * 70 / 100; ++x, ++seen) {
                const int i = (y * w + x) * 3;
                if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 60) ++changed;
            }
        stbi_image_free(a);
        stbi_image_free(b);
        EXPECT_GT(changed, seen / 20) << "the stripes should change a good part of the bus";
    }
}

// Phone screens in the window: --window and --dpi give a 20:9 phone, a smaller 20:9 one and a
// 4:3 tablet; the menu, level list, settings and a level are played by finger and drawn at
// the screen's size (the layout itself is held by the phone layout test).
struct phone {
    int width, height, dpi;
};

// One phone a test: each is a whole session drawn in software at a phone's size, long under the sanitizers.
class WindowBinaryPhone : public WindowBinary, public ::testing::WithParamInterface<phone> {};

TEST_P(WindowBinaryPhone, PhoneSizedWindowsArePlayedByFingerAndDrawnAtTheirSize) {
    const std::string script =
        "wait 3\nscreenshot SHOTS_menu.png\nfinger tap Canvas/MainMenu/Levels\nframes 5\nscreenshot SHOTS_levels.png\n"
        "finger tap Canvas/SelectLevelsnow/Back\nframes 5\nfinger tap Canvas/MainMenu/Settings\nframes 5\n"
        "expect active Canvas/Settings true\nscreenshot SHOTS_settings.png\nfinger tap Canvas/Settings/Back\nframes 5\n"
        "finger tap Canvas/MainMenu/Levels\nframes 5\nfinger tap Canvas/SelectLevelsnow/LevelList/Level1\nframes 2\n"
        "finger tap Canvas/SelectLevelsnow/Play\nwait 8.5\nexpect scene 1\nfinger down control:gas\nwait 2\n"
        "expect speed 3 200\nscreenshot SHOTS_level.png\n";
    {
        const phone p = GetParam();
        const std::string size = std::to_string(p.width) + "x" + std::to_string(p.height);
        std::string s = script;
        for (std::size_t at; (at = s.find("SHOTS")) != std::string::npos;) s.replace(at, 5, path(size));
        fs::remove_all(dir_ / "data");
        auto r = run("SDL_VIDEODRIVER=offscreen", s, "--window " + size + " --dpi " + std::to_string(p.dpi));
        if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
        ASSERT_EQ(r.status, 0) << size << "\n" << r.output;
        for (const char* shot : {"_menu", "_levels", "_settings", "_level"}) {
            int w = 0, h = 0, n = 0;
            unsigned char* px = stbi_load(path(size + shot + ".png").c_str(), &w, &h, &n, 3);
            ASSERT_NE(px, nullptr) << size << shot;
            stbi_image_free(px);
            EXPECT_EQ(w, p.width) << size << shot;
            EXPECT_EQ(h, p.height) << size << shot;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, WindowBinaryPhone,
                         ::testing::Values(phone{2400, 1080, 400}, phone{1600, 720, 270}, phone{2048, 1536, 264}),
                         [](const ::testing::TestParamInfo<phone>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

TEST_F(WindowBinary, WindowSizeAndDensityArgumentsAreChecked) {
    for (const char* bad : {"--window 2400", "--window 2400x", "--window 10x10", "--window 2400x1080x3", "--dpi 0", "--dpi x", "--window"}) {
        auto r = run("", "frames 1\n", std::string("--headless ") + bad);
        EXPECT_EQ(r.status, 2) << bad << "\n" << r.output;
    }
}

TEST_F(WindowBinary, MouseAndKeyboardCommandsNeedTheWindow) {
    auto r = run("", "wait 3\nmouse click Canvas/MainMenu/Showroom\n", "--headless");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("line 2: expected a window to use the mouse in, found a headless run"), std::string::npos) << r.output;
}

TEST_F(WindowBinary, FailedCheckInTheWindowNamesItsOwnLine) {
    auto r = run("SDL_VIDEODRIVER=offscreen", "frames 2\n\n# a comment\nexpect scene Nowhere\n");
    if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here";
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("line 4:"), std::string::npos) << r.output;
    auto bad = run("SDL_VIDEODRIVER=offscreen", "frames x\n");
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("line 1:"), std::string::npos) << bad.output;
}

TEST_F(WindowBinary, HeadlessScreenshotWritesNothingAndTheScriptGoesOn) {
    auto r = run("", "frames 2\nscreenshot " + path("none.png") + "\nexpect scene MainMenu\n", "--headless");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(path("none.png")));
    EXPECT_NE(r.output.find("no picture taken"), std::string::npos) << r.output;
}

TEST_F(WindowBinary, WithoutADisplayItSaysWhyAndRunsHeadless) {
    auto r = run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "frames 2\nexpect scene MainMenu\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("no window:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
}

}  // namespace
