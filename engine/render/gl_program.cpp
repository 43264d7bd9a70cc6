/*
 * Turns vertex and fragment source into a linked GL program, or into an error text with the
 * driver's log. build_program compiles both stages, links them and hands the program to the
 * caller, who releases it with destroy_program. Each failure path deletes the GL objects made so
 * far.
 */
#include "engine/render/gl_program.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

namespace engine {

namespace {

std::string shader_log(GLuint shader) {
    // GL counts the terminating zero in this length, so the buffer has room for it.
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

std::string program_log(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
    return log;
}

GLuint compile(GLenum stage, std::string_view source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed because a string_view need not end in a zero.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log must be read before the shader is deleted.
        error = fmt::format("{} shader failed to compile: {}",
                            stage == GL_VERTEX_SHADER ? "vertex" : "fragment", shader_log(shader));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ProgramBuild build_program(std::string_view vertex_source, std::string_view fragment_source) {
    ProgramBuild result;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, result.error);
    if (!vs) return result;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, result.error);
    if (!fs) {
        glDeleteShader(vs);
        return result;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it once the program goes, so the linked
    // program stays usable and deleting it later releases both shaders.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        result.error = fmt::format("program failed to link: {}", program_log(program));
        glDeleteProgram(program);
        return result;
    }
    result.program = program;
    return result;
}

void destroy_program(std::uint32_t program) {
    if (program) glDeleteProgram(program);
}

}  // namespace engine
