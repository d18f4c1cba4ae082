// The drivesim binary's ways out: a signal to a headless run, with or without a script, takes the
// quit path (the HUD's fuel and the spawner's pose reach the store), and every way out runs the
// quit handlers exactly once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

// What the HUD logs when it gives the vehicle the stored fuel, 3 s of game time into a level.
const char* const set_up = "CanvasControl: the vehicle has the stored fuel";

// The binary, started with its stdout and stderr on one pipe.
class child {
public:
    // env: variables set for the run, as NAME=VALUE.
    explicit child(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            for (auto& e : env) putenv(strdup(e.c_str()));
            std::vector<char*> argv;
            std::string bin = DRIVESIM_BINARY;
            argv.push_back(bin.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~child() {
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    child(const child&) = delete;
    child& operator=(const child&) = delete;

    // Reads the output until it holds text; false when the run ends or the time passes first.
    bool wait_for(const std::string& text, std::chrono::seconds limit) {
        auto until = clock_type::now() + limit;
        while (output_.find(text) == std::string::npos) {
            if (clock_type::now() > until || !read_some(until)) return false;
        }
        return true;
    }
    void signal(int sig) { kill(pid_, sig); }
    // The exit status, or -1 when the run has not ended in time (it is killed then).
    int wait_exit(std::chrono::seconds limit) {
        auto until = clock_type::now() + limit;
        while (clock_type::now() < until) {
            read_some(clock_type::now() + std::chrono::milliseconds(50));
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                while (read_some(clock_type::now() + std::chrono::milliseconds(50))) {
                }
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                return status_;
            }
        }
        return -1;
    }
    const std::string& output() const { return output_; }

private:
    bool read_some(clock_type::time_point until) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - clock_type::now()).count();
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) return false;
        std::array<char, 4096> buf{};
        ssize_t n = read(out_, buf.data(), buf.size());
        if (n <= 0) return false;
        output_.append(buf.data(), static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::string output_;
};

class RunnerQuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "drivesim-quit-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string script(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }
    std::vector<std::string> headless(std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--data-dir", (dir_ / "data").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Plays a script to its end and returns its exit status, with the output for messages.
    int play(const std::vector<std::string>& args, std::string& output, const std::vector<std::string>& env = {}) {
        child c(args, env);
        // Window runs of the sanitizer build draw each frame slowly, more so on a loaded machine.
        int status = c.wait_exit(std::chrono::seconds(400));
        output = c.output();
        return status;
    }

    fs::path dir_;
};

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct signal_case {
    const char* name;
    int sig;
    bool scripted;
};

class SignalQuit : public RunnerQuitTest, public ::testing::WithParamInterface<signal_case> {};

TEST_P(SignalQuit, TakesTheQuitPathAndSavesFuelAndPose) {
    const signal_case& c = GetParam();
    std::string out;
    // A store with 30 litres, written by a run that ends as a kill would.
    ASSERT_EQ(play(headless({"--scene", "1", "--script", script("seed.script", "store set SavedFuel float 30\nframes 1\ncrash\n")}),
                   out),
              0)
        << out;

    // The HUD gives the vehicle its fuel 3 s into the level; the signal comes after that, and
    // after some driving on it.
    const char* ready = c.scripted ? "no picture taken for ready" : set_up;
    child run(c.scripted ? headless({"--scene", "1", "--script",
                                     script("long.script", "wait 4\nscreenshot ready\nwait 86400\n")})
                         : headless({"--scene", "1"}));
    ASSERT_TRUE(run.wait_for(ready, std::chrono::seconds(180))) << run.output();
    if (!c.scripted) std::this_thread::sleep_for(std::chrono::seconds(2));
    run.signal(c.sig);
    EXPECT_EQ(run.wait_exit(std::chrono::seconds(60)), 0) << "the run did not leave on the signal\n" << run.output();

    EXPECT_EQ(play(headless({"--scene", "1", "--script", script("check.script", "expect store-range SavedFuel 29 29.9999\n"
                                                                  "expect store-range sd2 1 200\n"
                                                                  "expect store-range sd6 -1 1\n")}),
                   out),
              0)
        << out;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalQuit,
                         ::testing::Values(signal_case{"term_without_script", SIGTERM, false},
                                           signal_case{"int_without_script", SIGINT, false},
                                           signal_case{"term_during_script", SIGTERM, true},
                                           signal_case{"int_during_script", SIGINT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerQuitTest, InTheWindowEscapeAndASignalTakeTheQuitPath) {
    const std::vector<std::string> offscreen{"SDL_VIDEODRIVER=offscreen"};
    const std::string data = (dir_ / "data").string();
    const std::string check = script("check.script", "expect store-range SavedFuel 29 29.9999\n"
                                                     "expect store-range sd2 1 200\n"
                                                     "store erase\n"
                                                     "store set SavedFuel float 30\n");
    std::string out;
    ASSERT_EQ(play(headless({"--scene", "1", "--script", script("seed.script", "store set SavedFuel float 30\nframes 1\ncrash\n")}), out), 0)
        << out;

    // Escape in a level while a script plays in the window.
    EXPECT_EQ(play({"--data-dir", data, "--scene", "1", "--script",
                    script("escape.script", "wait 4\nkeyboard down escape\nframes 2\nexpect scene Nowhere\n")},
                   out, offscreen),
              0)
        << out;
    if (out.find("no window:") != std::string::npos) GTEST_SKIP() << "no offscreen window here: " << out;
    EXPECT_EQ(play(headless({"--scene", "1", "--script", check}), out), 0) << out;

    // SIGTERM to the window playing in real time.
    child run({"--data-dir", data, "--scene", "1"}, offscreen);
    // Game time runs behind the clock where frames are slow (each frame's step is capped), so
    // the signal waits for the HUD's set-up, not for a time, and comes after some driving on it.
    ASSERT_TRUE(run.wait_for(set_up, std::chrono::seconds(180))) << run.output();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait_exit(std::chrono::seconds(60)), 0) << run.output();
    EXPECT_EQ(play(headless({"--scene", "1", "--script", check}), out), 0) << out;
}

TEST_F(RunnerQuitTest, EveryWayOutRunsTheQuitHandlersOnce) {
    // Before the HUD's set-up its quit handler says so, once for each time it runs.
    const std::string said = "fuel not saved on quit";
    struct {
        const char* name;
        const char* script;  // null: no script, a few frames of real time
        int status;
    } cases[] = {
        {"escape", "frames 2\nkey press escape\nframes 1\nframes 5\n", 0},
        {"quit command", "frames 2\nquit\n", 0},
        {"end of the script", "frames 2\n", 0},
        {"failed check", "frames 2\nexpect scene 5\n", 1},
        {"path naming nothing", "frames 2\nclick Nowhere\n", 2},
        {"no script", nullptr, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        auto args = c.script ? headless({"--scene", "1", "--script", script("s.script", c.script)})
                             : headless({"--scene", "1", "--frames", "3"});
        EXPECT_EQ(play(args, out), c.status) << out;
        EXPECT_EQ(count(out, said), 1) << out;
    }
}

// Two copies on one data folder: the second says so and leaves (exit 3) before it opens the
// store, so what it would have written (a bought truck, say) never lands over the first's; the
// first plays on and saves its own. A copy killed leaves the folder free for the next start.
TEST_F(RunnerQuitTest, ASecondCopyOnTheSameDataFolderLeavesWithoutTouchingIt) {
    child first(headless({"--script", script("first.script", "store set LockProbe int 100\nframes 2\n"
                                                             "screenshot ready\nwait 86400\n")}));
    ASSERT_TRUE(first.wait_for("no picture taken for ready", std::chrono::seconds(180))) << first.output();
    std::string out;
    EXPECT_EQ(play(headless({"--script", script("second.script", "store set LockProbe int 25000\nframes 2\n")}), out), 3)
        << out;
    EXPECT_NE(out.find("another copy of the game is running on the data folder"), std::string::npos) << out;
    // The window copy is kept out the same way.
    EXPECT_EQ(play({"--data-dir", (dir_ / "data").string(), "--frames", "2"}, out, {"SDL_VIDEODRIVER=offscreen"}), 3) << out;

    first.signal(SIGKILL);
    first.wait_exit(std::chrono::seconds(60));
    EXPECT_EQ(play(headless({"--script", script("check.script", "expect store LockProbe 100\n")}), out), 0) << out;
}

}  // namespace
