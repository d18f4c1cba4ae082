// In the window: the screenshot key's files, and the camera's bloom as the options screen
// switches it.
#include <gtest/gtest.h>

#include <algorithm>

#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class MiscWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "drivesim-miscwin-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the script in an offscreen window; false (the test skips) where none can be opened.
    bool run(const std::string& script, std::string& output, int& status) {
        std::ofstream(dir_ / "s.script") << script;
        std::string cmd = std::string("env SDL_VIDEODRIVER=offscreen ") + DRIVESIM_BINARY + " --window 960x540 --data-dir " +
                          (dir_ / "data").string() + " --script " + (dir_ / "s.script").string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return false;
        std::array<char, 4096> buf{};
        while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
        int raw = pclose(p);
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return output.find("no window") == std::string::npos;
    }
    fs::path dir_;
};

const char* press_p = "keyboard down p\nframes 2\nkeyboard up p\nframes 2\n";
const char* to_options = "click Canvas/MainMenu/Settings\nframes 2\nclick Canvas/Settings/MoreOptions\nwait 1.5\nexpect scene OptionsMenu\n";

// Three presses in the menu write ScrenShot0..2; the options screen's own count starts at 0
// again, and its press writes a fourth file instead of overwriting the first.
TEST_F(MiscWindow, ScreenshotKeyWritesANewFileForEveryPress) {
    std::string script = std::string("wait 1\n") + press_p + press_p + press_p + to_options + press_p;
    std::string out;
    int status = -1;
    if (!run(script, out, status)) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << out;
    ASSERT_EQ(status, 0) << out;
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir_ / "data"))
        if (e.path().filename().string().rfind("ScrenShot", 0) == 0) ++files;
    EXPECT_EQ(files, 4);
    for (int i = 0; i < 4; ++i) {
        const std::string f = (dir_ / "data" / ("ScrenShot" + std::to_string(i) + ".png")).string();
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(f.c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr) << f << "\n" << out;
        EXPECT_EQ(w, 960);
        stbi_image_free(px);
    }
}

// A script's key press takes the shot as the player's key does, in either case of its name.
TEST_F(MiscWindow, AScriptsKeyPressTakesTheShot) {
    std::string out;
    int status = -1;
    if (!run("wait 1\nkey press P\nframes 2\nkey press p\nframes 2\n", out, status))
        GTEST_SKIP() << "offscreen rendering is not possible here:\n" << out;
    ASSERT_EQ(status, 0) << out;
    for (const char* f : {"ScrenShot0.png", "ScrenShot1.png"}) EXPECT_TRUE(fs::exists(dir_ / "data" / f)) << f << "\n" << out;
}

// Each pixel's sum of channels, empty when the file does not load.
std::vector<int> pixel_sums(const std::string& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    if (!px) return {};
    std::vector<int> sums(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < sums.size(); ++i) sums[i] = px[3 * i] + px[3 * i + 1] + px[3 * i + 2];
    stbi_image_free(px);
    return sums;
}

TEST_F(MiscWindow, BloomFromTheOptionsScreenBrightensThePicture) {
    const std::string off = (dir_ / "off.png").string(), on = (dir_ / "on.png").string(), after = (dir_ / "after.png").string();
    std::string script = std::string("wait 1\n") + to_options + "screenshot " + off +
                         "\nclick Canvas/Panel/Bloom\nframes 2\nexpect store Bloom 1\nscreenshot " + on +
                         "\nclick Canvas/Panel/Bloom\nframes 2\nexpect store Bloom 0\nscreenshot " + after + "\n";
    std::string out;
    int status = -1;
    if (!run(script, out, status)) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << out;
    ASSERT_EQ(status, 0) << out;
    const std::vector<int> a = pixel_sums(off), b = pixel_sums(on), c = pixel_sums(after);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), c.size());
    // The lamps, the glowing paint and the neon spread their light round them: a halo of pixels
    // brighter than in the shots before and after, without it. How much brighter the whole picture
    // gets depends on how much bright light is on screen; that a halo shows does not.
    std::size_t brighter = 0;
    for (std::size_t i = 0; i < a.size(); ++i) brighter += b[i] > std::max(a[i], c[i]) + 6;
    EXPECT_GT(brighter, a.size() / 100) << brighter << " of " << a.size() << " pixels brighter with bloom";
}

}  // namespace

namespace {

// Mean spread of a pixel's channels about its grey: how colourful the picture is.
double colourfulness(const std::string& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    if (!px) return -1;
    double sum = 0;
    for (int i = 0; i < w * h; ++i) {
        const double r = px[3 * i], g = px[3 * i + 1], b = px[3 * i + 2], grey = (r + g + b) / 3;
        sum += std::abs(r - grey) + std::abs(g - grey) + std::abs(b - grey);
    }
    stbi_image_free(px);
    return sum / (w * h);
}

TEST_F(MiscWindow, ColourGradingFromTheSettingsScreenSaturatesThePicture) {
    const std::string off = (dir_ / "off.png").string(), on = (dir_ / "on.png").string();
    std::string script = std::string("wait 1\n") + to_options + "click Canvas/Settings\nwait 1.5\nexpect scene SettingsMenu\nscreenshot " +
                         off + "\ntoggle Canvas/Panel/ColorGrading on\nwait 0.5\nexpect store amplifyColor 3\nscreenshot " + on + "\n";
    std::string out;
    int status = -1;
    if (!run(script, out, status)) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << out;
    ASSERT_EQ(status, 0) << out;
    // The UI is drawn after the grade and keeps its colours: the scene round it grows more colourful.
    const double a = colourfulness(off), b = colourfulness(on);
    ASSERT_GE(a, 0);
    EXPECT_GT(b, a + 0.5) << "off " << a << ", on " << b;
}

}  // namespace
