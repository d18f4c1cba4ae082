// A build list file that is broken in its structure is refused with the reason, and the old list stays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/runtime.h"

namespace {

// Loads one good build list into a runtime, then offers it two bad ones and checks the logged
// reason and the surviving entry. The log is cleared after the good load, so both messages must
// come from the refusals.
TEST(EngineBuildListFile, ASyntaxErrorOrDeepNestingIsRefusedWithTheReason) {
    auto dir = std::filesystem::path(::testing::TempDir()) / ("drivesim_build_list_file_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.json").string(), broken = (dir / "broken.json").string(),
                      deep = (dir / "deep.json").string();
    std::ofstream(good) << R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})";
    std::ofstream(broken) << "{\"scenes\": [\n  {\"name\": \"Menu\" \"file\": \"menu.json\"}]}";
    // The brackets balance, so this is well-formed JSON and only the 100000 levels under "x" set
    // it apart from the good list. That is why the expected message differs from the syntax error.
    std::ofstream(deep) << R"({"scenes": [{"name": "Menu", "file": "menu.json", "x": )" << std::string(100000, '[')
                        << std::string(100000, ']') << "}]}";

    engine::runtime rt(std::make_unique<engine::store>(), nullptr);
    ASSERT_TRUE(rt.scenes().load_build_list(good));
    engine::debug_log::clear();
    EXPECT_FALSE(rt.scenes().load_build_list(broken));
    // Column 24 is the closing quote of "file" on the second line: the position names the end of
    // the unexpected token.
    EXPECT_TRUE(engine::debug_log::contains("the build list " + broken +
                                            " is not valid JSON: line 2, column 24: syntax error while parsing object - "
                                            "unexpected string literal; expected '}'"));
    EXPECT_FALSE(rt.scenes().load_build_list(deep));
    EXPECT_TRUE(engine::debug_log::contains("the build list " + deep + " is not a {\"scenes\": [...]} document"));
    ASSERT_EQ(rt.scenes().entries().size(), 1u) << "a bad list leaves the old one";
    EXPECT_EQ(rt.scenes().entries()[0].name, "Menu");
    std::filesystem::remove_all(dir);
}

}  // namespace
