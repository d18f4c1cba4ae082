#pragma once
// The OpenGL ES 3.0 functions the renderer calls, loaded through SDL_GL_GetProcAddress so the
// game links no GL library and headless runs never touch one.
#include <GLES3/gl3.h>

#include <string>

namespace engine::gles {

#define DRIVESIM_GL_FUNCTIONS(X)                                                                            \
    X(ActiveTexture) X(AttachShader) X(BindAttribLocation) X(BindBuffer) X(BindFramebuffer)                  \
    X(BindRenderbuffer) X(BindSampler) X(BindTexture) X(BindVertexArray) X(BlendFunc) X(BlendFuncSeparate)                  \
    X(BlitFramebuffer) X(BufferData) X(BufferSubData) X(CheckFramebufferStatus) X(Clear) X(ClearColor)        \
    X(ClearDepthf) X(ColorMask) X(CompileShader) X(CreateProgram) X(CreateShader) X(CullFace)                \
    X(DeleteBuffers) X(DeleteFramebuffers) X(DeleteProgram) X(DeleteRenderbuffers) X(DeleteSamplers) X(DeleteShader)           \
    X(DeleteTextures) X(DeleteVertexArrays) X(DepthFunc) X(DepthMask) X(Disable) X(DrawArrays)               \
    X(DrawBuffers) X(DrawElements) X(DrawElementsInstanced) X(Enable) X(EnableVertexAttribArray) X(Finish) X(Flush) X(FramebufferRenderbuffer) \
    X(FramebufferTexture2D) X(FrontFace) X(GenBuffers) X(GenFramebuffers) X(GenRenderbuffers) X(GenSamplers)                \
    X(GenTextures) X(GenVertexArrays) X(GenerateMipmap) X(GetError) X(GetIntegerv) X(GetProgramInfoLog)      \
    X(GetProgramBinary) X(GetProgramiv) X(GetShaderInfoLog) X(GetShaderiv) X(GetString) X(GetUniformLocation) X(LinkProgram)     \
    X(PixelStorei) X(PolygonOffset) X(ProgramBinary) X(ProgramParameteri) X(ReadBuffer) X(ReadPixels) X(RenderbufferStorage)                       \
    X(RenderbufferStorageMultisample) X(SamplerParameteri) X(Scissor) X(ShaderSource) X(TexImage2D) X(TexParameteri)              \
    X(TexSubImage2D) X(Uniform1f) X(Uniform1i) X(Uniform2f) X(Uniform3f) X(Uniform3fv) X(Uniform4f)          \
    X(Uniform4fv) X(UniformMatrix3fv) X(UniformMatrix4fv) X(UseProgram) X(VertexAttrib4f) X(VertexAttribDivisor) X(VertexAttribI4ui) X(VertexAttribIPointer) X(VertexAttribPointer) X(Viewport)

// What a holder of GL objects does with them: deletes them (at its end), forgets their names (the
// context that owned them is lost, so they mean nothing now), or deletes them and keeps the names
// (a test standing in for the lost context).
enum class gl_visit { delete_and_forget, forget, delete_only };

struct gl_api {
#define DRIVESIM_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    DRIVESIM_GL_FUNCTIONS(DRIVESIM_GL_MEMBER)
#undef DRIVESIM_GL_MEMBER

    // Needs a current context. On failure names the first function missing.
    bool load(std::string& missing);
};

}  // namespace engine::gles
