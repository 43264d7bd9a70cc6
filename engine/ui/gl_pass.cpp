#include "engine/ui/gl_pass.h"

#include <cstddef>

#include <epoxy/gl.h>

#include "engine/render/gl_program.h"

namespace engine::ui {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec2 a_half_size;
layout(location = 5) in vec4 a_radii;
layout(location = 6) in vec4 a_border;
layout(location = 7) in vec4 a_border_color;
layout(location = 8) in float a_kind;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec2 v_half_size;
flat out vec4 v_radii;
flat out vec4 v_border;
flat out vec4 v_border_color;
flat out float v_kind;
void main() {
    vec2 ndc = a_position / u_viewport * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_half_size = a_half_size;
    v_radii = a_radii;
    v_border = a_border;
    v_border_color = a_border_color;
    v_kind = a_kind;
}
)";

// Boxes are shaped by the signed distance to a rounded rectangle (radius chosen by quadrant); the border
// is the band between that shape and the inner one, painted over the background as CSS does.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
flat in vec2 v_half_size;
flat in vec4 v_radii;
flat in vec4 v_border;
flat in vec4 v_border_color;
flat in float v_kind;
uniform sampler2D u_texture;
uniform int u_encode;
out vec4 frag;

vec3 encode_srgb(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
float round_box(vec2 p, vec2 half_size, float r) {
    vec2 q = abs(p) - half_size + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float pick(vec2 p, vec4 v) { return p.x < 0.0 ? (p.y < 0.0 ? v.x : v.w) : (p.y < 0.0 ? v.y : v.z); }

void main() {
    if (v_kind < 0.5) {
        float r = pick(v_local, v_radii);
        float d = round_box(v_local, v_half_size, r);
        float aa = max(fwidth(d), 1e-4);
        float outer = clamp(0.5 - d / aa, 0.0, 1.0);
        vec4 c = vec4(v_color.rgb * v_color.a, v_color.a);
        if (v_border_color.a > 0.0) {
            vec4 b = v_border;  // left, top, right, bottom
            vec2 shift = vec2(b.x - b.z, b.y - b.w) * 0.5;
            vec2 inner_half = max(v_half_size - vec2(b.x + b.z, b.y + b.w) * 0.5, vec2(0.0));
            vec4 adjacent = vec4(max(b.x, b.y), max(b.z, b.y), max(b.z, b.w), max(b.x, b.w));
            float inner_r = min(max(r - pick(v_local, adjacent), 0.0), min(inner_half.x, inner_half.y));
            float di = round_box(v_local - shift, inner_half, inner_r);
            float inner = clamp(0.5 - di / aa, 0.0, 1.0);
            float ba = v_border_color.a * (1.0 - inner);
            c = vec4(v_border_color.rgb * ba, ba) + c * (1.0 - ba);
        }
        frag = c * outer;
    } else if (v_kind < 1.5) {
        vec4 t = texture(u_texture, v_uv);
        if (u_encode == 1) t.rgb = encode_srgb(t.rgb);
        vec4 c = t * v_color;
        frag = vec4(c.rgb * c.a, c.a);
    } else {
        float a = texture(u_texture, v_uv).r * v_color.a;
        frag = vec4(v_color.rgb * a, a);
    }
}
)";

struct SavedState {
    GLboolean blend, depth, cull, scissor, srgb;
    GLint src_rgb, dst_rgb, src_alpha, dst_alpha;
    GLint viewport[4];
    GLint scissor_box[4];

    SavedState() {
        blend = glIsEnabled(GL_BLEND);
        depth = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        srgb = glIsEnabled(GL_FRAMEBUFFER_SRGB);
        glGetIntegerv(GL_BLEND_SRC_RGB, &src_rgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dst_rgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &src_alpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dst_alpha);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissor_box);
    }
    ~SavedState() {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_BLEND, blend);
        set(GL_DEPTH_TEST, depth);
        set(GL_CULL_FACE, cull);
        set(GL_SCISSOR_TEST, scissor);
        set(GL_FRAMEBUFFER_SRGB, srgb);
        glBlendFuncSeparate(static_cast<GLenum>(src_rgb), static_cast<GLenum>(dst_rgb),
                            static_cast<GLenum>(src_alpha), static_cast<GLenum>(dst_alpha));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissor_box[0], scissor_box[1], scissor_box[2], scissor_box[3]);
    }
};

void attribute(GLuint location, GLint components, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offset));
}

void upload_glyphs(UiGlPass& pass, const GlyphAtlas& atlas) {
    if (pass.glyph_revision == atlas.revision && pass.glyph_size == glm::ivec2(atlas.width, atlas.height))
        return;
    glBindTexture(GL_TEXTURE_2D, pass.glyph_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    pass.glyph_revision = atlas.revision;
    pass.glyph_size = {atlas.width, atlas.height};
}

}  // namespace

bool init_ui_gl_pass(UiGlPass& pass, std::string& error) {
    ProgramBuild built = build_program(kVertexShader, kFragmentShader);
    if (built.program == 0) {
        error = built.error;
        return false;
    }
    pass.program = built.program;
    pass.u_viewport = glGetUniformLocation(pass.program, "u_viewport");
    pass.u_texture = glGetUniformLocation(pass.program, "u_texture");
    pass.u_encode = glGetUniformLocation(pass.program, "u_encode");

    glGenVertexArrays(1, &pass.vao);
    glGenBuffers(1, &pass.vertex_buffer);
    glGenBuffers(1, &pass.index_buffer);
    glBindVertexArray(pass.vao);
    glBindBuffer(GL_ARRAY_BUFFER, pass.vertex_buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass.index_buffer);
    attribute(0, 2, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 2, offsetof(UiVertex, local));
    attribute(4, 2, offsetof(UiVertex, half_size));
    attribute(5, 4, offsetof(UiVertex, radii));
    attribute(6, 4, offsetof(UiVertex, border));
    attribute(7, 4, offsetof(UiVertex, border_color));
    attribute(8, 1, offsetof(UiVertex, kind));
    glBindVertexArray(0);

    glGenTextures(1, &pass.glyph_texture);
    glBindTexture(GL_TEXTURE_2D, pass.glyph_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void shutdown_ui_gl_pass(UiGlPass& pass) {
    if (pass.program) destroy_program(pass.program);
    if (pass.vao) glDeleteVertexArrays(1, &pass.vao);
    if (pass.vertex_buffer) glDeleteBuffers(1, &pass.vertex_buffer);
    if (pass.index_buffer) glDeleteBuffers(1, &pass.index_buffer);
    if (pass.glyph_texture) glDeleteTextures(1, &pass.glyph_texture);
    pass = UiGlPass{};
}

void draw_ui(UiGlPass& pass, const DrawData& data, const GlyphAtlas* glyphs, std::uint32_t framebuffer,
             glm::uvec2 framebuffer_size, const UiTextureResolver& resolve) {
    if (data.layers.empty() || data.viewport.x <= 0.0f || data.viewport.y <= 0.0f) return;
    const SavedState saved;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FRAMEBUFFER_SRGB);  // colours are already encoded
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(framebuffer_size.x), static_cast<GLsizei>(framebuffer_size.y));
    glUseProgram(pass.program);
    glUniform2f(pass.u_viewport, data.viewport.x, data.viewport.y);
    glUniform1i(pass.u_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(pass.vao);
    glBindBuffer(GL_ARRAY_BUFFER, pass.vertex_buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass.index_buffer);
    if (glyphs) upload_glyphs(pass, *glyphs);

    const glm::vec2 to_physical = glm::vec2(framebuffer_size) / data.viewport;
    for (const DrawList& list : data.layers) {
        if (list.commands.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        for (const DrawCommand& cmd : list.commands) {
            GLuint texture = 0;
            bool encode = false;
            if (cmd.texture_kind == TextureKind::Glyphs) {
                if (!glyphs) continue;
                texture = pass.glyph_texture;
            } else if (cmd.texture_kind == TextureKind::Image) {
                const std::optional<UiTexture> found = resolve ? resolve(cmd.texture) : std::nullopt;
                if (!found || found->gl_name == 0) continue;
                texture = found->gl_name;
                encode = found->srgb;
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform1i(pass.u_encode, encode ? 1 : 0);
            const glm::vec2 min = cmd.clip.min * to_physical;
            const glm::vec2 max = cmd.clip.max * to_physical;
            glScissor(static_cast<GLint>(min.x),
                      static_cast<GLint>(static_cast<float>(framebuffer_size.y) - max.y),
                      static_cast<GLsizei>(max.x - min.x), static_cast<GLsizei>(max.y - min.y));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.index_count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(cmd.index_offset) *
                                                         sizeof(std::uint32_t)));
        }
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine::ui
