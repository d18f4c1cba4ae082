// The runner's "expect interactable" check, on the menu's level list.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class RunnerInteractable : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "drivesim-interactable-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Exit status and output of a headless run of the script on a fresh data directory.
    std::pair<int, std::string> run(const std::string& script) {
        const fs::path file = dir_ / "s.script";
        std::ofstream(file) << script;
        const std::string cmd = std::string(DRIVESIM_BINARY) + " --headless --data-dir " + (dir_ / "data").string() +
                                " --script " + file.string() + " 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return {-1, out};
        std::array<char, 4096> buf{};
        while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        const int raw = pclose(p);
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
    }

    fs::path dir_;
};

TEST_F(RunnerInteractable, ReadsTheControlsOwnFlag) {
    const std::string L = "Canvas/SelectLevelsnow/LevelList/";
    struct check {
        std::string line;
        int status;
        std::string says;
    };
    // On a fresh install entry 0 is open and entry 1 locked; the list panel itself is hidden,
    // which the flag does not care about.
    const check cases[] = {
        {"expect interactable " + L + "Level1 true", 0, ""},
        {"expect interactable " + L + "Level2 false", 0, ""},
        {"expect interactable " + L + "Level2 true", 1, "line 2: expected " + L + "Level2 interactable true, found false"},
        {"expect interactable Canvas/Settings/Music true", 0, ""},
        {"expect interactable Canvas/MainMenu/Title true", 2, "is not a control"},
        {"expect interactable " + L + "Level1 yes", 2, "takes a path and true|false"},
        {"expect interactable Nowhere true", 2, "names nothing"},
    };
    for (const auto& c : cases) {
        auto [status, out] = run("frames 1\n" + c.line + "\n");
        EXPECT_EQ(status, c.status) << c.line << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.line << "\n" << out;
    }
}

}  // namespace
