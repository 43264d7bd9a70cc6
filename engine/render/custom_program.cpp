/*
 * Keeps one GPU program per pair of shader assets and sets custom uniforms for drawing.
 * custom_program compares the versions it recorded with those in the store and rebuilds on a
 * difference, while free_released_programs drops an entry once either of its shaders is gone.
 */
#include "engine/render/custom_program.h"

#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace engine {

GpuProgramHandle custom_program(CustomPrograms& programs, Renderer& renderer, const Assets<Shader>& shaders,
                                AssetId vertex, AssetId fragment) {
    const Shader* vs = shaders.get(vertex);
    const Shader* fs = shaders.get(fragment);
    if (!vs || !fs) return {};
    CustomProgramCopy& copy = programs[{vertex, fragment}];
    const std::uint64_t vertex_version = shaders.version(vertex);
    const std::uint64_t fragment_version = shaders.version(fragment);
    if (copy.vertex_version == vertex_version && copy.fragment_version == fragment_version)
        return copy.handle;
    // The handle is still invalid here for a new pair or after a failed build.
    destroy_program(renderer, copy.handle);
    std::string error;
    copy = {add_program(renderer, vs->source, fs->source, error), vertex_version, fragment_version};
    if (!copy.handle.is_valid()) {
        log::error("engine::render", "custom shaders {} and {} do not build: {}", vertex.value,
                   fragment.value, error);
    }
    return copy.handle;
}

void free_released_programs(CustomPrograms& programs, Renderer& renderer, const Assets<Shader>& shaders) {
    std::erase_if(programs, [&](const auto& entry) {
        if (shaders.contains(entry.first.first) && shaders.contains(entry.first.second)) return false;
        destroy_program(renderer, entry.second.handle);
        return true;
    });
}

void set_custom_uniforms(const GpuTextures& textures, std::uint32_t program, const CustomDraw& custom) {
    const auto location = [program](const std::string& name) {
        // Yields -1 for a name that is not an active uniform of the program, and the glUniform
        // calls silently ignore location -1.
        return glGetUniformLocation(program, name.c_str());
    };
    for (const FloatUniform& u : custom.floats) glUniform1f(location(u.name), u.value);
    for (const Vec4Uniform& u : custom.vec4s) glUniform4fv(location(u.name), 1, glm::value_ptr(u.value));
    GLuint unit = kFirstCustomTextureUnit;
    for (const CustomDrawTexture& t : custom.textures) {
        const GpuTexture* texture = textures.get(t.texture);
        // A missing texture takes no unit and its sampler uniform is left as it was: with the
        // second of three missing, the other two get units 8 and 9.
        if (!texture) continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture->texture);
        glUniform1i(location(t.name), static_cast<GLint>(unit));
        ++unit;
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
