// Every scene of the build list must have a way in that a player can take: the tour script, which
// starts from a fresh install and uses controls only, has to expect each one. A new scene that no
// control opens shows up here by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const fs::path tour_script = fs::path(DRIVESIM_TEST_DIR) / "scripts" / "tour_every_scene.script";

std::vector<std::string> build_list_names() {
    std::ifstream in(fs::path(DRIVESIM_ASSETS_DIR) / "scenes" / "build_list.json");
    const auto list = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& entry : list.at("scenes")) names.push_back(entry.at("name").get<std::string>());
    return names;
}

std::vector<std::string> script_lines() {
    std::ifstream in(tour_script);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The scene named by an "expect scene" line: a name (quoted when it holds a space) or a build index.
std::string expected_scene(std::string arg, const std::vector<std::string>& names) {
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') return arg.substr(1, arg.size() - 2);
    if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
        const auto index = std::stoul(arg);
        return index < names.size() ? names[index] : arg;
    }
    return arg;
}

TEST(SceneTour, ExpectsEveryBuildListScene) {
    const auto names = build_list_names();
    const auto lines = script_lines();
    ASSERT_FALSE(lines.empty()) << "no tour script at " << tour_script;
    const std::string prefix = "expect scene ";
    std::set<std::string> visited;
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0) visited.insert(expected_scene(line.substr(prefix.size()), names));
    std::string missing;
    for (const auto& name : names)
        if (!visited.count(name)) missing += " \"" + name + "\"";
    EXPECT_TRUE(missing.empty()) << "scenes the tour never reaches:" << missing;
}

// The tour proves each scene is reachable by play, so it must not put the game where it wants to be.
TEST(SceneTour, UsesControlsOnly) {
    const std::vector<std::string> forbidden = {"store set", "store erase", "#! args"};
    int number = 0;
    for (const auto& line : script_lines()) {
        ++number;
        for (const auto& word : forbidden)
            EXPECT_EQ(line.rfind(word, 0), std::string::npos) << "line " << number << ": " << line;
        EXPECT_EQ(line.find("--scene"), std::string::npos) << "line " << number << ": " << line;
    }
}

}  // namespace
