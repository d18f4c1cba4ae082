// --audio-out: a scripted run of level 1 writes what the mixer plays to a WAV file, and the file
// holds what that drive must sound like: the engine note rising off idle as the bus pulls away,
// the bus door's air when the door opens at the stop, the crash when the bus meets the wall.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/sdl_gles/sound_mixer.h"

namespace {

namespace fs = std::filesystem;
using engine::gles::clip_kind;

struct wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<float> left;  // the mix is mono in both channels; the left one is read
};

std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

std::optional<wav> read_wav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 8, "WAVEfmt ") != 0 || s.compare(36, 4, "data") != 0)
        return std::nullopt;
    wav w;
    w.channels = static_cast<int>(le(s, 22, 2));
    w.rate = static_cast<int>(le(s, 24, 4));
    w.bits = static_cast<int>(le(s, 34, 2));
    const std::size_t data = le(s, 40, 4);
    if (w.channels != 2 || w.bits != 16 || 44 + data != s.size() || le(s, 4, 4) != s.size() - 8) return std::nullopt;
    for (std::size_t at = 44; at + 4 <= s.size(); at += 4)
        w.left.push_back(static_cast<float>(static_cast<std::int16_t>(le(s, at, 2))) / 32767.0f);
    return w;
}

// The engine's fundamental in the quarter second ending at `seconds`: the frequency whose first
// six harmonics together are loudest (the engine note is built of six; the town's rumble under it
// is broad noise that favours no series). From 20 to 250 Hz, half a hertz apart.
float pitch_before(const wav& w, double seconds) {
    const std::size_t n = static_cast<std::size_t>(w.rate / 4);
    const auto end = static_cast<std::size_t>(seconds * w.rate);
    if (end < n || end > w.left.size()) return 0;
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = w.left[end - n + i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1)));
    auto power = [&](double hz) {  // Goertzel
        const double k = 2 * std::cos(2 * M_PI * hz / w.rate);
        double a = 0, b = 0;
        for (double v : x) {
            const double c = v + k * a - b;
            b = a;
            a = c;
        }
        return a * a + b * b - k * a * b;
    };
    float best_hz = 0;
    double best = 0;
    for (double hz = 20; hz <= 250; hz += 0.5) {
        double sum = 0;
        for (int h = 1; h <= 6; ++h) sum += std::sqrt(power(hz * h));
        if (sum > best) best = sum, best_hz = static_cast<float>(hz);
    }
    return best_hz;
}

struct found {
    double seconds = -1;  // where the clip starts best, -1 for nowhere
    double match = 0;     // its normalised correlation with the mix there, 0..1
};

// Where a clip of the mixer's own bank starts in the mix. A clip starts on a frame's first sample,
// so only those places are tried: one each 1/60 s. A clip longer than what is left of the mix is
// matched on the part that fits, half a second at the least.
found find_clip(const wav& w, clip_kind kind, double from_seconds, double to_seconds) {
    const std::vector<float> clip = engine::gles::synthesize(kind, w.rate);
    const double frame = w.rate / 60.0;
    found best;
    for (auto k = static_cast<long>(std::ceil(from_seconds * 60)); k <= static_cast<long>(to_seconds * 60); ++k) {
        const auto at = static_cast<std::size_t>(std::llround(static_cast<double>(k) * frame));
        if (at + static_cast<std::size_t>(w.rate / 2) > w.left.size()) break;
        const std::size_t n = std::min(clip.size(), w.left.size() - at);
        double dot = 0, energy = 0, heard = 0;
        for (std::size_t i = 0; i < n; ++i) {
            dot += static_cast<double>(w.left[at + i]) * clip[i];
            energy += static_cast<double>(w.left[at + i]) * w.left[at + i];
            heard += static_cast<double>(clip[i]) * clip[i];
        }
        const double match = energy > 0 && heard > 0 ? dot / std::sqrt(energy * heard) : 0;
        if (match > best.match) best = {static_cast<double>(k) / 60, match};
    }
    return best;
}

class AudioOut : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "drivesim-audioout-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run(const std::string& args, std::string& output) {
        std::string cmd = "env SDL_VIDEODRIVER=offscreen " + std::string(DRIVESIM_BINARY) + " --data-dir " + (dir_ / "data").string() + " " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        std::array<char, 4096> buf{};
        while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
        int raw = pclose(p);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    fs::path dir_;
};

TEST_F(AudioOut, LevelOneHoldsTheEngineRisingTheDoorsAirAtTheStopAndTheCrash) {
    const std::string out = (dir_ / "level1.wav").string();
    std::string log;
    ASSERT_EQ(run("--headless --scene 1 --audio-out " + out + " --script " + DRIVESIM_TEST_DIR + "/scripts/level_sound.script", log), 0) << log;
    auto w = read_wav(out);
    ASSERT_TRUE(w) << "a 16-bit stereo WAV whose sizes add up";
    ASSERT_EQ(w->rate, 48000);
    // The script's frames, 60 a second, are the file's length.
    const double length = static_cast<double>(w->left.size()) / w->rate;

    // The script's times: idle to 3 s with the rpm at 600..1100, full throttle from there with
    // 1300..1600 at 3.6 s and 1750..2000 at 4.6 s; four cylinders sound twice a turn: rpm / 30 Hz.
    const float idle = pitch_before(*w, 3.0);
    const float pulling = pitch_before(*w, 3.6);
    const float working = pitch_before(*w, 4.6);
    EXPECT_GE(idle, 20) << "idle heard";
    EXPECT_LE(idle, 1100 / 30.0f);
    EXPECT_GE(pulling, 0.9f * 1300 / 30) << "the note follows the rpm";
    EXPECT_LE(pulling, 1.1f * 1600 / 30);
    EXPECT_GE(working, 0.9f * 1750 / 30);
    EXPECT_LE(working, 1.1f * 2000 / 30);
    EXPECT_GT(pulling, 1.4f * idle) << "off idle the note rises";
    EXPECT_GT(working, pulling);

    // The door opens at 16.5 s, at the stop: its air starts in that frame or the next, and is
    // nowhere in the drive before it.
    constexpr double door_opens = 16.5, at_the_wall = 20.0;
    const found door = find_clip(*w, clip_kind::bus_door, 0, length);
    EXPECT_GT(door.match, 0.35) << "the bus door's air is in the mix";
    EXPECT_NEAR(door.seconds, door_opens + 1.0 / 120, 1.0 / 120 + 1e-6);
    EXPECT_LT(find_clip(*w, clip_kind::bus_door, 0, door_opens - 0.1).match, 0.1);

    // The crash: after the bus is put before the wall and driven at it, and not on the way to the stop.
    const found crash = find_clip(*w, clip_kind::crash, 0, length);
    EXPECT_GT(crash.match, 0.4) << "the crash is in the mix";
    EXPECT_GT(crash.seconds, at_the_wall + 0.5);
    EXPECT_LT(find_clip(*w, clip_kind::crash, 0, at_the_wall).match, 0.35);
    std::printf("heard: idle %.1f Hz, pulling %.1f Hz, working %.1f Hz; door %.2f at %.3f s, crash %.2f at %.3f s\n", idle,
                pulling, working, door.match, door.seconds, crash.match, crash.seconds);
}

// In the window (offscreen here) the same file is written beside the speakers: the menu's music.
TEST_F(AudioOut, TheWindowWritesTheMenuMusicToo) {
    const std::string out = (dir_ / "menu.wav").string();
    std::ofstream(dir_ / "s.script") << "wait 2\nexpect scene MainMenu\n";
    std::string log;
    const int code = run("--audio-out " + out + " --script " + (dir_ / "s.script").string(), log);
    if (log.find("no window") != std::string::npos) GTEST_SKIP() << "offscreen rendering is not possible here:\n" << log;
    ASSERT_EQ(code, 0) << log;
    EXPECT_NE(log.find(", recorded"), std::string::npos) << log;
    auto w = read_wav(out);
    ASSERT_TRUE(w);
    EXPECT_NEAR(static_cast<double>(w->left.size()) / w->rate, 2.0, 0.1) << "the script's two seconds";
    double energy = 0;
    for (float v : w->left) energy += static_cast<double>(v) * v;
    EXPECT_GT(std::sqrt(energy / static_cast<double>(w->left.size())), 0.01) << "not silence";
    EXPECT_GT(find_clip(*w, clip_kind::music, 0, 1).match, 0.3) << "the menu's music";
}

TEST_F(AudioOut, AFileThatCannotBeWrittenIsSaidAndNothingPlays) {
    std::string log;
    EXPECT_EQ(run("--headless --frames 1 --audio-out " + (dir_ / "no" / "such" / "dir.wav").string(), log), 2);
    EXPECT_NE(log.find("cannot write"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir_ / "data")) << "the game did not start";
}

}  // namespace
