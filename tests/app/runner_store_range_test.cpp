// The runner's check for stored amounts drawn at random: expect store-range KEY MIN MAX.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs a script through the binary and returns its exit code with what it printed. The shell's
// 2>&1 merges stderr into the pipe, so error lines can be searched too. The code is -1 when the
// pipe cannot be opened or the command does not exit normally.
std::pair<int, std::string> run_script(const fs::path& dir, const std::string& script) {
    fs::path file = dir / "s.script";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the command below reads it.
    std::ofstream(file) << script;
    std::string cmd = std::string(DRIVESIM_BINARY) + " --headless --data-dir " + (dir / "data").string() + " --script " +
                      file.string() + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, out};
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // pclose waits for the command and gives a raw wait status, which has to be unpacked before it
    // compares with an exit code.
    int raw = pclose(p);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

// The range includes both ends, as 20 within 20..20 shows. A value outside it, a missing key or a
// string exits 1; a reversed, non-numeric or incomplete range exits 2.
TEST(RunnerStoreRange, PassesInsideTheRangeAndNamesWhatItFoundOutside) {
    std::string tmpl = (fs::temp_directory_path() / "drivesim-range-XXXXXX").string();
    fs::path dir = mkdtemp(tmpl.data());
    struct {
        const char* script;
        int status;
        const char* says;
    } cases[] = {
        {"store set S int 60\nexpect store-range S 20 120\n", 0, ""},
        {"store set S int 20\nexpect store-range S 20 20\n", 0, ""},
        {"store set F float 29.5\nexpect store-range F 29 30\n", 0, ""},
        {"store set S int 140\nexpect store-range S 20 120\n", 1, "line 2: expected S within 20..120, found 140"},
        {"store set S int 0\nexpect store-range S 20 120\n", 1, "found 0"},
        {"expect store-range Nothing 0 1\n", 1, "found no such key"},
        {"store set T string abc\nexpect store-range T 0 1\n", 1, "the string \"abc\""},
        {"store set S int 1\nexpect store-range S 5 1\n", 2, "line 2: expect store-range takes"},
        {"store set S int 1\nexpect store-range S one 2\n", 2, "line 2:"},
        {"store set S int 1\nexpect store-range S 1\n", 2, "line 2:"},
    };
    for (auto& c : cases) {
        // The cases share one data directory and mostly the same key, so the store is wiped to
        // keep one case from seeing another's value.
        fs::remove_all(dir / "data");
        auto [status, out] = run_script(dir, c.script);
        EXPECT_EQ(status, c.status) << c.script << out;
        // An empty text is found at position 0 of any output, so for the passing cases this line
        // holds trivially and the exit code alone decides.
        EXPECT_NE(out.find(c.says), std::string::npos) << c.script << out;
    }
    fs::remove_all(dir);
}

}  // namespace
