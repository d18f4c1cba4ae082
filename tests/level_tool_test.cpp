// The committed scenes are the level tool's output: a hand edit, or a change to the tool that was
// not run, shows up here as a file that differs from what the tool writes now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each line ending byte for byte, so a file that differs in nothing but its line
// endings still compares as different. A file that cannot be opened comes back as an empty string.
std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line where two texts part, for the failure message.
std::string first_difference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        bool more_a = static_cast<bool>(std::getline(sa, la)), more_b = static_cast<bool>(std::getline(sb, lb));
        // Reached when each pair of lines matched up to the end of both, as with "a" against
        // "a\n": getline drops the newline, so a missing last one shows up nowhere else.
        if (!more_a && !more_b) return "the same lines, different endings";
        if (la != lb || more_a != more_b)
            return "line " + std::to_string(line) + ":\n  committed: " + la.substr(0, 160) + "\n  tool:      " + lb.substr(0, 160);
    }
}

TEST(LevelTool, CommittedScenesAreWhatTheToolWritesNow) {
    const fs::path tool = fs::path(DRIVESIM_TEST_DIR) / ".." / "tools" / "make_levels.py";
    const fs::path scenes = fs::path(DRIVESIM_ASSETS_DIR) / "scenes";
    const fs::path out = fs::temp_directory_path() / ("drivesim_levels_" + std::to_string(::getpid()));
    // The process id keeps runs at the same time apart; clearing the folder keeps files left by an
    // earlier process with that id from being compared and counted.
    fs::remove_all(out);
    const std::string command = "python3 '" + tool.string() + "' --out '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << " failed (python3 installed?)";

    int compared = 0;
    // The loop walks the tool's output, so a committed scene that the tool no longer writes is not
    // visited here; the counts at the end cover the listed ones.
    for (const auto& e : fs::directory_iterator(out)) {
        const fs::path committed = scenes / e.path().filename();
        ASSERT_TRUE(fs::exists(committed)) << e.path().filename() << " is written by the tool but not committed";
        const std::string want = read_all(committed), got = read_all(e.path());
        // Comparing inside EXPECT_TRUE prints the first differing line instead of both whole
        // files, and lets the remaining files be checked too.
        EXPECT_TRUE(want == got) << e.path().filename() << " differs from the tool's output; run python3 tools/make_levels.py\n"
                                 << first_difference(want, got);
        ++compared;
    }
    fs::remove_all(out);
    // Every scene of the build list, and the list itself.
    const std::string list = read_all(scenes / "build_list.json");
    int listed = 0;
    for (auto at = list.find("\"file\""); at != std::string::npos; at = list.find("\"file\"", at + 1)) ++listed;
    // The floor keeps the next check from passing on nothing: a list that could not be read counts
    // 0 entries.
    EXPECT_GT(listed, 21);
    // With 22 entries listed, 23 files must have been compared, the extra one being
    // build_list.json.
    EXPECT_EQ(compared, listed + 1);
}

TEST(LevelTool, CommittedVehicleTemplatesAreWhatTheToolWritesNow) {
    const fs::path tool = fs::path(DRIVESIM_TEST_DIR) / ".." / "tools" / "vehicle_models.py";
    const fs::path committed = fs::path(DRIVESIM_ASSETS_DIR) / "templates" / "vehicles";
    const fs::path out = fs::temp_directory_path() / ("drivesim_vehicles_" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = "python3 '" + tool.string() + "' --out '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << " failed (python3 installed?)";
    int compared = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        const fs::path file = committed / e.path().filename();
        ASSERT_TRUE(fs::exists(file)) << e.path().filename() << " is written by the tool but not committed";
        const std::string want = read_all(file), got = read_all(e.path());
        EXPECT_TRUE(want == got) << e.path().filename() << " differs from the tool's output; run python3 tools/vehicle_models.py\n"
                                 << first_difference(want, got);
        ++compared;
    }
    fs::remove_all(out);
    // There is no list to count against here, so the number is fixed; a tool that succeeded but
    // wrote nothing would otherwise pass with no comparison made. It has to change with the number
    // of templates.
    EXPECT_EQ(compared, 4);
}

}  // namespace
