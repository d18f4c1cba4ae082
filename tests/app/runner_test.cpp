// The drivesim binary as players, CI and acceptance scripts use it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one run left behind. The status stays -1 when the command could not be started or did not
// exit normally, so it matches none of the expected codes.
struct run_result {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Takes the arguments as one string that the shell splits, which is how a case can pass an empty
// argument as a pair of quotes. Reading to the end of the pipe before pclose lets the binary
// finish writing, however much it prints.
run_result run(const std::string& args) {
    run_result r;
    std::string cmd = std::string(DRIVESIM_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Gives each test a temporary directory of its own for scripts and the store. Runs within one test
// share the store under data, so a later run can check what an earlier one saved.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "drivesim-runner-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the writable buffer of a std::string, not
        // a literal.
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }
    // The script goes to the same s.script each time, so a second call overwrites the first one's
    // text. Use the returned arguments before calling this again.
    std::string headless(const std::string& script) {
        return "--headless --data-dir " + (dir_ / "data").string() + " --script " + write("s.script", script);
    }

    fs::path dir_;
};

TEST_F(RunnerTest, ValidatePassesTheShippedScenes) {
    auto r = run("--validate");
    EXPECT_EQ(r.status, 0) << r.output;
}

// The misspelt field sits two objects deep, so the message has to build the path Menu/Cam from the
// names of parent and child before it names component and field.
TEST_F(RunnerTest, ValidateNamesFileObjectAndFieldOfAnUnknownField) {
    std::string file = write("bad.json", R"({"objects": [{"name": "Menu", "children": [
        {"name": "Cam", "components": [{"type": "Camera", "field_of_vieww": 50}]}]}]})");
    auto r = run("--validate " + file);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(file + ": Menu/Cam: Camera.field_of_vieww: unknown field"), std::string::npos) << r.output;
}

TEST_F(RunnerTest, ExitCodesTellFailedChecksFromMalformedLines) {
    struct {
        const char* script;
        int status;
        const char* says;
    } cases[] = {
        {"frames 2\nexpect scene 0\n", 0, ""},
        {"frames 1\nexpect store GameScore 5\n", 1, "line 2: expected GameScore = 5"},
        {"frames 1\nexpect scene 4\n", 1, "line 2: expected scene 4"},
        {"frames 1\n\nfrobnicate 3\n", 2, "line 3: unknown command"},
        {"click Nowhere/At/All\n", 2, "line 1: \"Nowhere/At/All\" names nothing"},
        {"frames x\n", 2, "line 1:"},
        {"# only a comment\nstore set K float nope\n", 2, "line 2:"},
        {"frames 1\nwait 1e18\n", 2, "line 2: wait takes seconds from 0 to 604800"},
        {"frames 1\n\nwait 1e16\n", 2, "line 3: wait takes seconds"},
        {"frames 100000001\n", 2, "line 1: frames takes a whole count"},
        {"wait 3\nclick \"Canvas/MainMenu/Showroom\n", 2, "line 2: a double quote is not closed"},
        {"drive 1 0 1e18\n", 2, "line 1: drive takes"},
    };
    // These runs share one store, but none of the scripts depends on a key that another one sets.
    for (auto& c : cases) {
        auto r = run(headless(c.script));
        EXPECT_EQ(r.status, c.status) << c.script << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.script << r.output;
    }
}

// Drives a vehicle backwards into a wall and checks the count from the moment recording starts.
// Asking for a count with no recording before it exits 2, since there is nothing to count, and is
// no failed check.
TEST_F(RunnerTest, ContactsCountWhatRunsIntoThePlayersVehicle) {
    // The bus of level 1 reversed into the wall behind the start: it touches it (bouncing, more than
    // once), and the wall is named.
    const std::string into_the_wall =
        "store set SavedFuel float 50\nwait 3.5\nteleport \"Vehicle1(Clone)\" 0 1.5 -45 0\nwait 0.5\nrecord contacts\n"
        "drive -1 0 6\n";
    struct {
        std::string script;
        int status;
        const char* says;
    } cases[] = {
        // How often it bounces depends on rounding (ARM64 counts one more): the range is loose.
        {into_the_wall + "expect contacts 1 6\n", 0, ""},
        {into_the_wall + "expect contacts 0 0\n", 1, "line 7: expected contacts within 0..0, found "},
        {"wait 3.5\nexpect contacts 0 0\n", 2, "line 2: expect contacts needs a \"record contacts\" before it"},
    };
    for (auto& c : cases) {
        // The scene option goes in front of the headless arguments, so the script starts directly
        // in level 1.
        auto r = run("--scene 1 " + headless(c.script));
        EXPECT_EQ(r.status, c.status) << c.script << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.script << r.output;
        // A failed count must also say what was touched, or whoever reads the log could not tell a
        // wall from other traffic.
        if (c.status == 1) {
            EXPECT_NE(r.output.find("World/Edges/WallS"), std::string::npos) << r.output;
        }
    }
}

TEST_F(RunnerTest, AMalformedLineAnywherePlaysNothing) {
    auto r = run(headless("store set Early int 1\nframes 3\nwait 1e18\n"));
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("line 3:"), std::string::npos) << r.output;
    // A second run on the same data directory looks for the key, because the first run's exit code
    // alone would not show whether it had written anything.
    auto check = run(headless("expect missing Early\n"));
    EXPECT_EQ(check.status, 0) << check.output;
}

// Each argument must be a number from its first to its last character and within its range;
// otherwise the binary prints its usage and exits 2 without playing. So 60abc is refused, not read
// as 60.
TEST_F(RunnerTest, NumericArgumentsOfTheCommandLineAreCheckedWhole) {
    const char* script = " --script " ;
    for (const char* args : {"--fps 60abc", "--fps nan", "--fps inf", "--fps 0", "--fps 10001", "--fps \"\"", "--frames 10x",
                             "--frames 1e20", "--frames -1", "--frames 99999999999999999999", "--scene 4294967296"}) {
        SCOPED_TRACE(args);
        // The script would pass in scene 0. That matters for 4294967296, which is 2^32: cut to 32
        // bits it becomes 0, and the run would exit 0 as if nothing were wrong.
        auto r = run(std::string(args) + " --headless --data-dir " + (dir_ / "data").string() + script +
                     write("s.script", "expect scene 0\n"));
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << r.output;
    }
    // Valid values for the same options must still work, which shows that the refusals above come
    // from the values and not from the options.
    auto fine = run("--fps 30 --frames 2 --headless --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(fine.status, 0) << fine.output;
}

// A file that is no database must not stop the game. It is reported as an error, renamed and
// replaced by a new store, in which the first vehicle is already owned after two frames.
TEST_F(RunnerTest, ACorruptStoreIsMovedAsideAndTheGameStartsFresh) {
    fs::create_directories(dir_ / "data");
    // The text is written before the first run, so the binary meets the bad file when it first
    // opens the store.
    std::ofstream(dir_ / "data" / "prefs.sqlite") << "this is not a database, it is a shopping list";
    auto r = run(headless("frames 2\nexpect store BoughtVehicle0 1\n"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[error]"), std::string::npos) << r.output;
    bool moved = false;
    // The file is found by the start of its name, since the rest of the name is not fixed here.
    for (auto& e : fs::directory_iterator(dir_ / "data"))
        if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) {
            moved = true;
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            // The content must survive unchanged, so that a player's data could still be recovered
            // from the moved file.
            EXPECT_EQ(text, "this is not a database, it is a shopping list");
        }
    // The loop checks nothing when no file matches, so this flag is what proves that one was
    // there.
    EXPECT_TRUE(moved);
}

// The keys are stored as b, a, c and must be listed as a, b, c, so the order comes from sorting
// and not from the order of writing.
TEST_F(RunnerTest, DumpStoreListsKeysInOrderWithTheirKinds) {
    auto r = run(headless("store set b int 2\nstore set a string \"x y\"\nstore set c float 0.5\ndump store\n"));
    EXPECT_EQ(r.status, 0) << r.output;
    auto a = r.output.find("a string x y\n"), b = r.output.find("b int 2\n"), c = r.output.find("c float 0.5\n");
    // These stop the test when a line is missing. npos is the largest position, so a missing c
    // would otherwise pass the order check below.
    ASSERT_NE(a, std::string::npos) << r.output;
    ASSERT_NE(b, std::string::npos) << r.output;
    ASSERT_NE(c, std::string::npos) << r.output;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

}  // namespace
