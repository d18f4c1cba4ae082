// `drivesim --validate FILES` on scene files that are broken in their structure rather than their
// fields: it names each problem and exits 1, and never crashes on them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct run_result {
    int status = -1;  // -1 when the binary died of a signal
    std::string output;
};

// Takes the paths in one string separated by spaces and hands it to the shell unquoted, so a path
// must hold no space. One run can check several files.
run_result validate(const std::string& files) {
    run_result r;
    const std::string cmd = std::string(DRIVESIM_BINARY) + " --validate " + files + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Builds the deeply nested inputs. Space for the whole result is reserved first, so a hundred
// thousand appends do not keep moving the text.
std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

class ValidateFilesTest : public ::testing::Test {
protected:
    // A new directory for each test, with a random part in its name, so tests running at the same
    // time do not overwrite each other's files.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "drivesim-validate-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        // Binary mode keeps line ends as they are written, so the line and column in a syntax
        // error match the text on every platform.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    fs::path dir_;
};

// Checks six files in one run: one problem must neither hide the next file's nor keep the good
// file from its ok line.
TEST_F(ValidateFilesTest, EachBrokenFileIsNamedWithItsPlaceAndTheGoodOneStillPasses) {
    const std::string good = write("good.json", R"({"objects": [{"name": "Sun", "components": [{"type": "Light"}]}]})");
    // 50000 objects, each in the children of the one before. A reader that recursed without a
    // limit could run out of stack here and die of a signal, which would show as status -1.
    const std::string deep_children =
        write("deep_children.json", R"({"objects": [)" + repeat(R"({"name": "n", "children": [)", 50000) + repeat("]}", 50000) + "]}");
    // The depth is in one field's value this time, not in the tree of objects, so the limit has to
    // hold for plain lists too.
    const std::string deep_lists = write("deep_lists.json", R"({"objects": [], "templates": [{"name": "Truck", "components": [
        {"type": "TrailerHitch", "hitch_point": )" + repeat("[", 100000) + repeat("]", 100000) + "}]}]}");
    // The shortest possible cycle: a template whose child tows a copy of that same template, so
    // that making one would never end.
    const std::string own_trailer = write("own_trailer.json", R"({"objects": [], "templates": [
        {"name": "Truck", "children": [{"name": "Hitch", "components": [{"type": "TrailerHitch", "trailer": "Truck"}]}]}]})");
    // A vehicle spawner in one template making the other, whose hitch tows the first.
    const std::string each_other = write("each_other.json", R"({"objects": [], "templates": [
        {"name": "Vehicle1", "components": [{"type": "TrailerHitch", "trailer": "Trailer"}]},
        {"name": "Trailer", "components": [{"type": "AIControl", "CarsPrefabs": [null, "Vehicle1"]}]}]})");
    // The file breaks on its third line, where the colon after the tag is missing. Three spaces,
    // five characters of key and one space put the stray string in columns 10 to 12, and the
    // parser reports the column where that string ends.
    const std::string syntax = write("syntax.json", "{\"objects\": [\n  {\"name\": \"A\",\n   \"tag\" \"x\"}\n]}\n");

    const run_result r = validate(good + " " + deep_children + " " + deep_lists + " " + own_trailer + " " + each_other + " " + syntax);
    // A single status covers the whole run, so one broken file is enough to make it 1 although
    // another file passed.
    EXPECT_EQ(r.status, 1) << r.output;
    // The outer object and its list take 2 levels and each nested object takes 2 more, its own and
    // its children list's. 31 objects therefore reach 2 + 31 * 2 = 64, and the next child would be
    // level 65.
    const std::string deep_path = "n" + repeat("/n", 30);  // the objects that fit in 64 levels
    const char* cycle_tail = ", whose copies would make each other without end\n";
    // Each expected text ends in a newline, so a message with anything added at its end fails. In
    // the list case the outermost bracket of the value is level 6, so 59 further steps inward give
    // level 65, the first one refused.
    for (const std::string& line : {
             "ok " + good + " (" + good + ")\n",
             deep_children + ": " + deep_path + ": children[0]: nested more than 64 levels deep; the file is not loaded\n",
             deep_lists + ": template Truck: Truck(Clone): TrailerHitch.hitch_point" + repeat("[0]", 59) +
                 ": nested more than 64 levels deep; the file is not loaded\n",
             own_trailer + ": template Truck: Truck(Clone)/Hitch: TrailerHitch.trailer: names the template \"Truck\" in a cycle "
                           "of templates, Truck -> Truck" + cycle_tail,
             each_other + ": template Vehicle1: Vehicle1(Clone): TrailerHitch.trailer: names the template \"Trailer\" in a "
                          "cycle of templates, Vehicle1 -> Trailer -> Vehicle1" + cycle_tail,
             each_other + ": template Trailer: Trailer(Clone): AIControl.CarsPrefabs[1]: names the template \"Vehicle1\" in a "
                          "cycle of templates, Trailer -> Vehicle1 -> Trailer" + cycle_tail,
             syntax + ": line 3, column 12: is not valid JSON: syntax error while parsing object separator - unexpected string "
                      "literal; expected ':'\n",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << "missing: " << line << "in:\n" << r.output.substr(0, 4000);
}

}  // namespace
