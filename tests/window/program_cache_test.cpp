// Shader programs kept as the driver's binaries in the data directory.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>
#include <iterator>

#include "engine/backends/sdl_gles/gl_program.h"
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

const char* vertex = "#version 300 es\nlayout(location = 0) in vec2 a;\nvoid main() { gl_Position = vec4(a, 0.0, 1.0); }\n";
const char* fragment = "#version 300 es\nprecision mediump float;\nout vec4 o;\nvoid main() { o = vec4(1.0, 0.5, 0.0, 1.0); }\n";

std::string read_all(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramCache : public WindowFixture {
protected:
    void SetUp() override {
        // Mesa hands out program binaries only with its shader cache on, which the test command
        // turns off so nothing lands in the home folder: this process keeps it in a folder of its own.
        cache_ = std::filesystem::temp_directory_path() / ("drivesim-mesa-cache-" + std::to_string(::getpid()));
        ::setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
        ::setenv("MESA_SHADER_CACHE_DIR", cache_.c_str(), 1);
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        std::string missing;
        ASSERT_TRUE(gl.load(missing)) << missing;
        GLint formats = 0;
        gl.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats == 0) GTEST_SKIP() << "this driver keeps no program binaries";
        engine::gles::set_program_cache_dir(dir_.string());
    }
    void TearDown() override {
        engine::gles::set_program_cache_dir("");
        WindowFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(cache_, ec);
    }
    std::filesystem::path cache_;
    // Built and usable: it links and draws without an error.
    void expect_usable(GLuint p) {
        ASSERT_NE(p, 0u);
        GLint linked = 0;
        gl.GetProgramiv(p, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked);
        gl.UseProgram(p);
        EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
        gl.UseProgram(0);
        gl.DeleteProgram(p);
    }
    engine::gles::gl_api gl;
};

TEST_F(ProgramCache, ABuiltProgramIsKeptAndABinaryTheDriverRefusesIsBuiltAgain) {
    std::string error;
    const std::string file = engine::gles::program_cache_file(gl, vertex, fragment);
    expect_usable(engine::gles::build_program(gl, vertex, fragment, error));
    const std::string kept = read_all(file);
    ASSERT_GT(kept.size(), 4u) << "no binary kept at " << file;

    // The next build takes the binary.
    expect_usable(engine::gles::build_program(gl, vertex, fragment, error));

    // Garbage (another driver's binary, a torn write) is dropped, and the program built from
    // its sources again and kept anew.
    for (const std::string& bad : {std::string("\x01\x02\x03\x04garbage", 11), std::string(kept.size(), '\0'), std::string("ab")}) {
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << bad; }
        error.clear();
        expect_usable(engine::gles::build_program(gl, vertex, fragment, error));
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_GT(read_all(file).size(), 4u);
        EXPECT_NE(read_all(file), bad);
    }

    // Other sources have a file of their own.
    EXPECT_NE(engine::gles::program_cache_file(gl, vertex, "#version 300 es\nprecision mediump float;\nout vec4 o;\nvoid main() { o = vec4(0.0); }\n"),
              file);
}

// A link planted at the binary's names is neither written through nor read: one at the
// temporary to a file outside leaves that file as it was, one at the binary to /dev/zero is
// removed rather than read without end; the program is built and kept as a real file.
TEST_F(ProgramCache, ALinkPlantedAtTheBinaryIsNeitherFollowedNorRead) {
    const std::string file = engine::gles::program_cache_file(gl, vertex, fragment);
    const std::filesystem::path victim = dir_ / "victim";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    for (const auto& [at, target] : {std::pair{file + ".part", victim.string()}, std::pair{file, std::string("/dev/zero")}}) {
        SCOPED_TRACE(at + " -> " + target);
        std::filesystem::remove(file);
        { std::ofstream(victim) << "the player's"; }
        std::filesystem::create_symlink(target, at);
        std::string error;
        expect_usable(engine::gles::build_program(gl, vertex, fragment, error));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_GT(read_all(file).size(), 4u);
        EXPECT_EQ(read_all(victim.string()), "the player's");
    }
}

}  // namespace
}  // namespace window_test
