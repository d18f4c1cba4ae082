#include "engine/backends/sdl_gles/gl_program.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/log.h"

namespace engine::gles {

namespace {

std::string& cache_dir() {
    static std::string dir;
    return dir;
}

std::uint64_t fnv1a(std::uint64_t h, const char* s) {
    for (; s && *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 1099511628211ull;
    return (h ^ 0xffu) * 1099511628211ull;  // a separator, so "ab"+"c" differs from "a"+"bc"
}

// The binary's format, then the driver's bytes.
GLuint load_binary(gl_api& gl, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() <= sizeof(GLenum)) return 0;
    GLenum format = 0;
    std::copy_n(bytes.data(), sizeof format, reinterpret_cast<char*>(&format));
    GLuint p = gl.CreateProgram();
    gl.ProgramBinary(p, format, bytes.data() + sizeof format, static_cast<GLsizei>(bytes.size() - sizeof format));
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    while (gl.GetError() != GL_NO_ERROR) ok = 0;  // a format the driver does not know
    if (ok) return p;
    gl.DeleteProgram(p);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    debug_log::info("shader cache: " + file + " was refused by the driver; building it again");
    return 0;
}

void save_binary(gl_api& gl, GLuint p, const std::string& file) {
    GLint length = 0;
    gl.GetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> bytes(sizeof(GLenum) + static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    gl.GetProgramBinary(p, length, &written, &format, bytes.data() + sizeof format);
    if (gl.GetError() != GL_NO_ERROR || written <= 0) return;
    std::copy_n(reinterpret_cast<const char*>(&format), sizeof format, bytes.data());
    bytes.resize(sizeof format + static_cast<std::size_t>(written));
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Written aside and renamed, so a start cut short never leaves half a binary.
    std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

GLuint compile(gl_api& gl, GLenum kind, const char* source, std::string& error) {
    GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> log(static_cast<std::size_t>(n > 1 ? n : 1));
        gl.GetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

void set_program_cache_dir(std::string dir) { cache_dir() = std::move(dir); }
const std::string& program_cache_dir() { return cache_dir(); }

std::string program_cache_file(gl_api& gl, const char* vertex_source, const char* fragment_source) {
    std::uint64_t h = 14695981039346656037ull;
    for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION})
        h = fnv1a(h, reinterpret_cast<const char*>(gl.GetString(what)));
    h = fnv1a(fnv1a(h, vertex_source), fragment_source);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h));
    return (std::filesystem::path(cache_dir()) / "shaders" / name).string();
}

GLuint build_program(gl_api& gl, const char* vertex_source, const char* fragment_source, std::string& error) {
    std::string file = cache_dir().empty() ? std::string() : program_cache_file(gl, vertex_source, fragment_source);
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
    if (!file.empty()) gl.ProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    gl.LinkProgram(p);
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

GLuint upload_texture(gl_api& gl, int width, int height, const std::uint8_t* pixels, bool single_channel, bool repeat) {
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (single_channel) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    } else {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        gl.GenerateMipmap(GL_TEXTURE_2D);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

}  // namespace engine::gles
