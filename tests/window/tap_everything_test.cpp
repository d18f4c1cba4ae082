// Every control a player can see, as a player meets it: in the window, a finger and then the
// mouse at the centre of each control's rectangle, in every scene of the build list and in every
// panel its controls open, the fuel and finish panels of a level and the garage's repair panel
// included ("tap all" in the runner). A control on top that a pointer misses or that does not answer fails its scene.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct tap_case {
    std::string name;   // for the test's name
    std::string scene;  // --scene
    std::string setup;  // script lines before the taps
    std::string window = "";  // --window and --dpi, when not the default window
};

void PrintTo(const tap_case& c, std::ostream* os) { *os << c.name << " (--scene " << c.scene << ")"; }

std::vector<tap_case> cases() {
    std::vector<tap_case> out;
    std::ifstream in(std::string(DRIVESIM_TEST_DIR) + "/../assets/scenes/build_list.json");
    std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex entry("\"name\"\\s*:\\s*\"([^\"]*)\"");
    int index = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it, ++index) {
        std::string name = std::regex_replace((*it)[1].str(), std::regex("[^A-Za-z0-9]"), "");
        out.push_back({name, std::to_string(index), "wait 4\n"});
    }
    // The panels a level shows where the vehicle stands: the fuel point's and the finish zone's,
    // in the level whose driver can also walk, and in a night level.
    for (auto [level, n] : {std::pair<std::string, std::string>{"1", "Level1"}, {"12", "NightLevel2"}}) {
        out.push_back({n + "AtTheFuelPoint", level, "wait 4\nteleport tag:Vehicle FuelPoint\nwait 2\nexpect active Canvas/FuelButton true\n"});
        out.push_back({n + "InTheFinishZone", level, "wait 4\nteleport tag:Vehicle FinishZone\nwait 3\nexpect active Canvas/ParkButton true\n"});
    }
    // The garage's repair panel, which a damaged car opens.
    out.push_back({"GarageWithADamagedCar", "0",
                   "wait 3\nstore set Hatchback_Life float 40\nclick Canvas/MainMenu/Garage\nframes 3\n"
                   "expect active Canvas/RepairPanel true\nwait 1\n"});
    // The menu and every panel it opens in the 4:3 windows the options offer and on a 20:9 phone:
    // every control on the screen and clear of the others.
    for (auto [n, w] : {std::pair<std::string, std::string>{"MainMenuIn640x480", "--window 640x480"},
                        {"MainMenuIn800x600", "--window 800x600"},
                        {"MainMenuOnA20by9Phone", "--window 2400x1080 --dpi 400"}})
        out.push_back({n, "0", "wait 4\n", w});
    return out;
}

struct run_result {
    bool windowed = false;
    int status = -1;
    std::string output;
};

// The game in the window on SDL's offscreen driver, from a fresh data directory, playing script.
run_result play(const fs::path& dir, const std::string& scene, const std::string& script, const std::string& extra = "") {
    std::ofstream(dir / "s.script") << script;
    std::string cmd = std::string("env SDL_VIDEODRIVER=offscreen ") + DRIVESIM_BINARY + " " + extra + " --scene " + scene + " --data-dir " +
                      (dir / "data").string() + " --script " + (dir / "s.script").string() + " 2>&1";
    run_result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int raw = pclose(p);
    r.windowed = r.output.find("no window") == std::string::npos;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class TapEverything : public ::testing::TestWithParam<tap_case> {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "drivesim-tap-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(TapEverything, EveryControlOnTopAnswersAFingerAndTheMouse) {
    const tap_case& c = GetParam();
    // No ads: a full-screen ad would rightly take every pointer until closed.
    auto r = play(dir_, c.scene, "ads fill off\n" + c.setup + "tap all 4\n", c.window);
    if (!r.windowed) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    std::smatch taps;
    ASSERT_TRUE(std::regex_search(r.output, taps, std::regex("tap all: (\\d+) taps"))) << r.output;
    EXPECT_GT(std::stoi(taps[1].str()), 0) << "a scene without a control to tap:\n" << r.output;
}

// The pause panel of the level with the chase camera's drag area and the on-foot controls: a
// finger resumes, the mouse restarts, and the on-foot controls stay under the panel while the
// other pause menu's COINS button, whose canvas paints over it, is away.
using TapPausePanel = TapEverything;
TEST_F(TapPausePanel, ResumesByFingerAndRestartsByMouseInTheLevelWithTheDragArea) {
    // A full tank: the level started from the menu would have one, and an empty one's panel covers the pause button.
    auto r = play(dir_, "1",
                  "ads fill off\nstore set SavedFuel float 50\nwait 4\n"
                  "finger tap Canvas/ControlPanel/PauseButton\nframes 2\nexpect tapped Canvas/ControlPanel/PauseButton\n"
                  "expect timescale 0\nexpect active Canvas/StopPanel true\nexpect active PauseMenuCanvas/PauseButton false\n"
                  "finger tap Canvas/StopPanel/Resume\nframes 2\nexpect tapped Canvas/StopPanel/Resume\n"
                  "expect timescale 1\nexpect active Canvas/StopPanel false\nexpect active PauseMenuCanvas/PauseButton true\n"
                  "mouse click Canvas/ControlPanel/PauseButton\nframes 2\nexpect timescale 0\n"
                  // The WALK button lies under the open panel: a tap there meets its backdrop.
                  "finger tap Canvas/WalkButton\nframes 2\nexpect active Canvas/OnFootPanel false\n"
                  "mouse click Canvas/StopPanel/Restart\nframes 3\nexpect scene Level1\nexpect timescale 1\n"
                  "expect active Canvas/StopPanel false\n");
    if (!r.windowed) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
}

// Headless there is nothing to tap; a malformed line is refused before anything plays.
using TapAllCommand = TapEverything;
TEST_F(TapAllCommand, NeedsTheWindowAndIsCheckedFirst) {
    auto r = play(dir_, "0", "frames 1\ntap all 4\n", "--headless");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("line 2: expected a window to tap in, found a headless run"), std::string::npos) << r.output;
    for (const char* bad : {"tap all", "tap all 61", "tap every 4", "tap all 4 5", "expect tapped"}) {
        auto m = play(dir_, "0", std::string("frames 1\n") + bad + "\n", "--headless");
        EXPECT_EQ(m.status, 2) << bad << "\n" << m.output;
        EXPECT_NE(m.output.find("line 2:"), std::string::npos) << bad << "\n" << m.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TapEverything, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<tap_case>& i) { return i.param.name; });

}  // namespace
