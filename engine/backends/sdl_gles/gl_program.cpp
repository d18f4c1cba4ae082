/*
 * Builds shader programs, keeping the driver's linked binaries on disk between runs, and makes
 * textures and packed half floats for the renderer. build_program hashes the driver's strings and
 * both sources into a file name, tries that binary, and otherwise compiles, links and stores the
 * result. A cache problem only costs a rebuild, while a compile or link failure returns 0 with the
 * driver's log. Everything taking a gl_api needs a current context, and the GL names returned are
 * the caller's to delete.
 */
#include "engine/backends/sdl_gles/gl_program.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/data_file.h"
#include "engine/log.h"

namespace engine::gles {

namespace {

// One folder for the whole process; while it is empty, build_program neither reads nor writes
// binaries.
std::string& cache_dir() {
    static std::string dir;
    return dir;
}

// Takes the running hash, so several strings can be chained. A null pointer, which glGetString
// returns on an error, counts as an empty string.
std::uint64_t fnv1a(std::uint64_t h, const char* s) {
    for (; s && *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 1099511628211ull;
    return (h ^ 0xffu) * 1099511628211ull;  // a separator, so "ab"+"c" differs from "a"+"bc"
}

// No driver's program binary comes near this; a longer file is not ours.
constexpr std::size_t binary_limit = 16u << 20;

// The cache file's name inside the data folder.
std::string cache_name(gl_api& gl, const char* vertex_source, const char* fragment_source) {
    // The standard starting value of 64-bit FNV-1a. The driver's strings are hashed too because a
    // program binary is only good for the driver that made it: another version string leads to
    // another file name.
    std::uint64_t h = 14695981039346656037ull;
    for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION})
        h = fnv1a(h, reinterpret_cast<const char*>(gl.GetString(what)));
    h = fnv1a(fnv1a(h, vertex_source), fragment_source);
    char name[40];
    std::snprintf(name, sizeof name, "shaders/%016llx.bin", static_cast<unsigned long long>(h));
    return name;
}

// The binary's format, then the driver's bytes.
GLuint load_binary(gl_api& gl, const std::string& name) {
    const std::optional<std::string> bytes = read_data_file(cache_dir(), name, binary_limit);
    // A file of four bytes or fewer holds at most the format and no program.
    if (!bytes || bytes->size() <= sizeof(GLenum)) return 0;
    GLenum format = 0;
    std::copy_n(bytes->data(), sizeof format, reinterpret_cast<char*>(&format));
    GLuint p = gl.CreateProgram();
    gl.ProgramBinary(p, format, bytes->data() + sizeof format, static_cast<GLsizei>(bytes->size() - sizeof format));
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    while (gl.GetError() != GL_NO_ERROR) ok = 0;  // a format the driver does not know
    if (ok) return p;
    gl.DeleteProgram(p);
    // Removed so that a refused binary is not tried again on the next run; build_program then
    // writes a new one under the same name.
    const std::string file = cache_dir() + "/" + name;
    std::error_code ec;
    std::filesystem::remove(file, ec);  // a regular file, read just now
    debug_log::info("shader cache: " + file + " was refused by the driver; building it again");
    return 0;
}

void save_binary(gl_api& gl, GLuint p, const std::string& name) {
    GLint length = 0;
    gl.GetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    // Room for the format is left in front, since the driver reports it only together with the
    // bytes.
    std::vector<char> bytes(sizeof(GLenum) + static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    gl.GetProgramBinary(p, length, &written, &format, bytes.data() + sizeof format);
    if (gl.GetError() != GL_NO_ERROR || written <= 0) return;
    std::copy_n(reinterpret_cast<const char*>(&format), sizeof format, bytes.data());
    // The driver may write fewer bytes than it announced; the unused tail must not reach the file,
    // as load_binary hands everything after the format to the driver.
    bytes.resize(sizeof format + static_cast<std::size_t>(written));
    std::string why;
    // No outcome is passed on to the caller: the program is already linked and works without its
    // file.
    switch (write_data_file(cache_dir(), name, std::string_view(bytes.data(), bytes.size()), why)) {
        case write_outcome::written: return;
        case write_outcome::no_room: {
            static bool told = false;  // once a run: every program after the first meets the same disk
            if (!std::exchange(told, true)) debug_log::warning("shader cache: " + why);
            return;
        }
        case write_outcome::failed: debug_log::warning("shader cache: cannot write " + why); return;
    }
}

// Returns 0 with error set when the source does not compile; the failed shader is deleted here.
GLuint compile(gl_api& gl, GLenum kind, const char* source, std::string& error) {
    GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // The length counts the closing zero. With no log at all, one zero byte remains, so
        // log.data() still reads as an empty string.
        std::vector<char> log(static_cast<std::size_t>(n > 1 ? n : 1));
        gl.GetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Affects only programs built afterwards, so it belongs before the first build_program.
void set_program_cache_dir(std::string dir) { cache_dir() = std::move(dir); }
const std::string& program_cache_dir() { return cache_dir(); }

std::string program_cache_file(gl_api& gl, const char* vertex_source, const char* fragment_source) {
    return cache_dir() + "/" + cache_name(gl, vertex_source, fragment_source);
}

// A cached binary returns before any shader is compiled, and error is left untouched on success.
GLuint build_program(gl_api& gl, const char* vertex_source, const char* fragment_source, std::string& error) {
    std::string file = cache_dir().empty() ? std::string() : cache_name(gl, vertex_source, fragment_source);
    if (!file.empty())
        if (GLuint p = load_binary(gl, file)) return p;
    GLuint vs = compile(gl, GL_VERTEX_SHADER, vertex_source, error);
    if (!vs) return 0;
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragment_source, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint p = gl.CreateProgram();
    // The hint takes effect at linking, so it has to be set before LinkProgram.
    if (!file.empty()) gl.ProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    gl.LinkProgram(p);
    // Still attached, the shaders are only marked for deletion here and go when the program does,
    // so no later code has to track them.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        gl.GetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> log(static_cast<std::size_t>(n > 1 ? n : 1));
        gl.GetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        gl.DeleteProgram(p);
        return 0;
    }
    if (!file.empty()) save_binary(gl, p, file);
    return p;
}

namespace {

// The next smaller mipmap level: each texel the mean of the 2×2 above it (1×2 or 2×1 along an
// edge of one texel, the last row or column alone where a size is odd).
std::vector<std::uint8_t> half_size(const std::uint8_t* src, int w, int h, int& nw, int& nh) {
    // GL expects each level to be half the one above, rounded down and at least 1: 5×1 becomes
    // 2×1.
    nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
    for (int y = 0; y < nh; ++y) {
        int y0 = std::min(y * 2, h - 1), y1 = std::min(y * 2 + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            int x0 = std::min(x * 2, w - 1), x1 = std::min(x * 2 + 1, w - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) { return static_cast<int>(src[(static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)) * 4 + static_cast<std::size_t>(c)]); };
                // On an edge of one texel both indices are the same, so its values count twice and
                // the mean holds: 10 and 21 in a 2×1 image sum to 62, and (62 + 2) / 4 gives 16,
                // the mean rounded to nearest.
                int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace

// Leaves the new texture bound to the active unit and the unpack alignment at 1.
GLuint upload_texture(gl_api& gl, int width, int height, const std::uint8_t* pixels, bool single_channel, bool repeat) {
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    // Rows come without padding. Under GL's default alignment of 4, a one-channel row 5 wide would
    // be read as 8 bytes and the image would slant.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (single_channel) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // GL's default minifying filter wants mipmaps; with only level 0 the texture would be
        // incomplete and sample as black.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    } else {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // The smaller levels are made here rather than by glGenerateMipmap: a software GL builds
        // a blit shader for that on first use, which costs a first frame more than the filtering.
        std::vector<std::uint8_t> level;
        const std::uint8_t* src = pixels;
        int w = width, h = height;
        // Runs down to 1×1 because the mipmapped filter needs the full chain: 8×2 is followed by
        // 4×1, 2×1 and 1×1.
        for (GLint l = 1; (w > 1 || h > 1) && src; ++l) {
            int nw = 0, nh = 0;
            // From the second round on, src points into level itself. half_size finishes its new
            // vector before the assignment drops the old one, and src is moved to the new data
            // afterwards.
            level = half_size(src, w, h, nw, nh);
            gl.TexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            w = nw, h = nh, src = level.data();
        }
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

namespace {

// The bits of an IEEE half float, rounded to nearest. Values from 65504 up, infinity included,
// become the largest finite half; NaN loses its sign.
std::uint32_t half_of(float f) {
    std::uint32_t sign = std::signbit(f) ? 0x8000u : 0u;
    if (std::isnan(f)) return 0x7e00u;
    float a = std::fabs(f);
    if (a >= 65504.0f) return sign | 0x7bffu;
    // Under the smallest normal half: steps of 2^-24.
    if (a < 6.103515625e-05f) return sign | static_cast<std::uint32_t>(std::lround(a * 16777216.0f));
    int e = 0;
    float m = std::frexp(a, &e);  // a = m * 2^e, m in [0.5, 1)
    auto mantissa = static_cast<std::uint32_t>(std::lround((m * 2.0f - 1.0f) * 1024.0f));
    // frexp's mantissa is half of the usual 1.x form, so the exponent is e - 1 plus the bias of
    // 15. For -2.5, m = 0.625 and e = 2 give mantissa 256 and exponent 16: 0xc100 with the sign.
    auto exponent = static_cast<std::uint32_t>(e + 14);
    // Rounding can fill the mantissa: 1.9999 gives 1024, which carries into the exponent and
    // becomes 2.0, 0x4000.
    if (mantissa == 1024) mantissa = 0, ++exponent;
    if (exponent >= 31) return sign | 0x7bffu;
    return sign | (exponent << 10) | mantissa;
}

}  // namespace

// The order GLSL's unpackHalf2x16 expects, with low as x: 1.0 and 1.5 give 0x3e003c00.
std::uint32_t pack_halves(float low, float high) { return half_of(low) | (half_of(high) << 16); }

// A colour target to draw into and then sample. The null pointer only reserves storage, so the
// contents are undefined until something is drawn or cleared. It has one level, hence the filter
// without mipmaps, and clamping keeps samples at the border from wrapping to the opposite side.
GLuint render_texture(gl_api& gl, int width, int height) {
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace engine::gles
