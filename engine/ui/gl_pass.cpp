/*
 * Draws a DrawData with GL 3.3, using one instanced four-vertex strip per command and a single
 * shader program for boxes, images and glyphs. init_ui_gl_pass must succeed before draw_ui is
 * called, and both need a current GL context. A draw resolves image textures, saves GL state,
 * brings the atlas texture and quad buffer up to date, then walks the commands, setting texture,
 * scissor box and attribute offset for each. UiGlObjects owns the GL names, while the pass also
 * remembers which atlas revision it uploaded so that an unchanged atlas is not sent again.
 */
#include "engine/ui/gl_pass.h"

#include <cstddef>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "engine/log/log.h"
#include "engine/render/gl_program.h"

namespace engine::ui {
namespace {

// gl_VertexID 0 to 3 gives the corners (0,0), (1,0), (0,1) and (1,1), so the strip needs no vertex
// buffer of its own. Positions are logical pixels with y pointing down, hence the negated y in
// clip space; x = 200 in a viewport 800 wide becomes -0.5. v_local is measured from the quad's
// centre because the box distance function is centred on the origin. The flat outputs are the same
// at all four corners and need no interpolation.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 a_rect;
layout(location = 1) in vec4 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_border_color;
layout(location = 4) in vec4 a_radii;
layout(location = 5) in vec4 a_border;
layout(location = 6) in float a_kind;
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
    // One instance per quad, drawn as a four-vertex strip.
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vec2 position = mix(a_rect.xy, a_rect.zw, corner);
    vec2 ndc = position / u_viewport * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
    v_uv = mix(a_uv.xy, a_uv.zw, corner);
    v_color = a_color;
    v_half_size = (a_rect.zw - a_rect.xy) * 0.5;
    v_local = position - (a_rect.xy + a_rect.zw) * 0.5;
    v_radii = a_radii;
    v_border = a_border;
    v_border_color = a_border_color;
    v_kind = a_kind;
}
)";

// Boxes are shaped by the signed distance to a rounded rectangle (radius chosen by quadrant); the border
// is the band between that shape and the inner one, painted over the background as CSS does. Glyph
// coordinates are atlas pixels, so quads stay valid when the atlas grows.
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
uniform int u_flip_y;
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
        vec4 t = texture(u_texture, u_flip_y == 1 ? vec2(v_uv.x, 1.0 - v_uv.y) : v_uv);
        if (u_encode == 1) t.rgb = encode_srgb(t.rgb);
        vec4 c = t * v_color;
        frag = vec4(c.rgb * c.a, c.a);
    } else {
        float a = texture(u_texture, v_uv / vec2(textureSize(u_texture, 0))).r * v_color.a;
        frag = vec4(v_color.rgb * a, a);
    }
}
)";

// Captures enable flags, blend factors, viewport and scissor box on construction and writes them
// back on destruction, so a local of this type restores them for the caller when its scope ends.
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

// Points the instance attributes at the quads from `first` on (GL 3.3 has no base instance).
void point_attributes(std::size_t first) {
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER in the bound vertex array,
    // so both must be bound before this call. For first = 3 the attributes start three UiQuads
    // into the buffer, and instance 0 then reads quad 3.
    const std::size_t base = first * sizeof(UiQuad);
    auto floats = [base](GLuint location, GLint components, std::size_t offset) {
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(UiQuad),
                              reinterpret_cast<const void*>(base + offset));
    };
    // Four bytes normalised to 0..1, so a packed 255 reaches the shader as 1.0.
    auto bytes = [base](GLuint location, std::size_t offset) {
        glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiQuad),
                              reinterpret_cast<const void*>(base + offset));
    };
    floats(0, 4, offsetof(UiQuad, rect));
    floats(1, 4, offsetof(UiQuad, uv));
    bytes(2, offsetof(UiQuad, color));
    bytes(3, offsetof(UiQuad, border_color));
    floats(4, 4, offsetof(UiQuad, radii));
    floats(5, 4, offsetof(UiQuad, border));
    floats(6, 1, offsetof(UiQuad, kind));
}

void upload_glyphs(UiGlPass& pass, const GlyphAtlas& atlas) {
    // The size counts too: packing may grow the atlas and still fail to place the glyph, which
    // changes the height but not the revision.
    if (pass.glyph_revision == atlas.revision && pass.glyph_size == glm::ivec2(atlas.width, atlas.height))
        return;
    glBindTexture(GL_TEXTURE_2D, pass.gl.glyph_texture);
    // The atlas has one byte per pixel and no row padding, so rows may start at any byte; GL's
    // default alignment of 4 is put back for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    pass.glyph_revision = atlas.revision;
    pass.glyph_size = {atlas.width, atlas.height};
}

void upload_quads(UiGlPass& pass, const DrawData& data) {
    const QuadUpload upload = plan_quad_upload(pass.mirror, data);
    if (upload.empty()) return;
    if (upload.reallocate) {
        // Passing null only allocates storage and leaves its contents undefined, so the quads have
        // to come from the glBufferSubData below.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.mirror.capacity * sizeof(UiQuad)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (upload.count == 0) return;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(upload.first * sizeof(UiQuad)),
                    static_cast<GLsizeiptr>(upload.count * sizeof(UiQuad)), data.quads.data() + upload.first);
    ++pass.stats.uploads;
    pass.stats.upload_bytes += upload.count * sizeof(UiQuad);
}

// Leaves the new texture bound. With null pixels no storage is created; the glyph texture starts
// this way and gets its image from upload_glyphs.
GLuint make_texture(GLint format, GLsizei width, GLsizei height, GLenum layout, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minification filter expects mipmaps; with only level 0 present the texture
    // would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (pixels) glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

}  // namespace

// Moving leaves zeros behind, so the source's destructor deletes nothing.
UiGlObjects::UiGlObjects(UiGlObjects&& other) noexcept
    : program(std::exchange(other.program, 0)),
      vao(std::exchange(other.vao, 0)),
      quad_buffer(std::exchange(other.quad_buffer, 0)),
      glyph_texture(std::exchange(other.glyph_texture, 0)),
      missing_texture(std::exchange(other.missing_texture, 0)) {}

UiGlObjects& UiGlObjects::operator=(UiGlObjects&& other) noexcept {
    // Takes over the names held so far and deletes them when it goes out of scope, after the new
    // ones are in place.
    UiGlObjects old(std::move(*this));
    program = std::exchange(other.program, 0);
    vao = std::exchange(other.vao, 0);
    quad_buffer = std::exchange(other.quad_buffer, 0);
    glyph_texture = std::exchange(other.glyph_texture, 0);
    missing_texture = std::exchange(other.missing_texture, 0);
    return *this;
}

UiGlObjects::~UiGlObjects() {
    if (!program && !vao && !quad_buffer && !glyph_texture && !missing_texture) return;
    if (program) destroy_program(program);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (quad_buffer) glDeleteBuffers(1, &quad_buffer);
    if (glyph_texture) glDeleteTextures(1, &glyph_texture);
    if (missing_texture) glDeleteTextures(1, &missing_texture);
    log::debug("engine::ui", "UI pass released");
}

bool init_ui_gl_pass(UiGlPass& pass, std::string& error) {
    ProgramBuild built = build_program(kVertexShader, kFragmentShader);
    if (built.program == 0) {
        error = built.error;
        return false;
    }
    // Reached only once the program is built, so a failed build leaves the pass as it was. The
    // assignment releases objects from an earlier init and drops the record of past uploads, which
    // has to go because the new buffer and texture start empty.
    pass = UiGlPass{};
    UiGlObjects& gl = pass.gl;
    gl.program = built.program;
    pass.u_viewport = glGetUniformLocation(gl.program, "u_viewport");
    pass.u_texture = glGetUniformLocation(gl.program, "u_texture");
    pass.u_encode = glGetUniformLocation(gl.program, "u_encode");
    pass.u_flip_y = glGetUniformLocation(gl.program, "u_flip_y");

    glGenVertexArrays(1, &gl.vao);
    glGenBuffers(1, &gl.quad_buffer);
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.quad_buffer);
    for (GLuint location = 0; location <= 6; ++location) {
        glEnableVertexAttribArray(location);
        // Divisor 1 advances the attributes once per quad instead of once per vertex. These
        // settings live in the vertex array; the pointers are set for each command by
        // point_attributes.
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);

    gl.glyph_texture = make_texture(GL_R8, 0, 0, GL_RED, nullptr);
    // Images not uploaded (yet) sample this: they draw nothing, while boxes batched with them still do.
    const std::uint8_t clear[4] = {0, 0, 0, 0};
    gl.missing_texture = make_texture(GL_RGBA8, 1, 1, GL_RGBA, clear);
    return true;
}

void draw_ui(UiGlPass& pass, const DrawData& data, const GlyphAtlas* glyphs, std::uint32_t framebuffer,
             glm::uvec2 framebuffer_size, const UiTextureResolver& resolve) {
    // Reset before the early return, so a frame with nothing to draw does not keep the previous
    // frame's numbers.
    pass.stats = {};
    if (data.commands.empty() || data.viewport.x <= 0.0f || data.viewport.y <= 0.0f) return;
    // Textures first: resolving may upload an image, which binds textures and framebuffers of its own.
    thread_local std::vector<std::optional<UiTexture>> textures;
    // One slot per command, emptied first, so entry i belongs to command i and nothing resolved in
    // an earlier frame is left over.
    textures.assign(data.commands.size(), std::nullopt);
    for (std::size_t i = 0; i < data.commands.size(); ++i) {
        if (data.commands[i].texture_kind == TextureKind::Image && resolve)
            textures[i] = resolve(data.commands[i].texture);
    }
    const SavedState saved;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FRAMEBUFFER_SRGB);  // colours are already encoded
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(framebuffer_size.x), static_cast<GLsizei>(framebuffer_size.y));
    glUseProgram(pass.gl.program);
    glUniform2f(pass.u_viewport, data.viewport.x, data.viewport.y);
    glUniform1i(pass.u_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(pass.gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, pass.gl.quad_buffer);
    if (glyphs) upload_glyphs(pass, *glyphs);
    upload_quads(pass, data);

    const glm::vec2 to_physical = glm::vec2(framebuffer_size) / data.viewport;
    for (std::size_t i = 0; i < data.commands.size(); ++i) {
        const DrawCommand& cmd = data.commands[i];
        // The transparent 1x1 texture is bound for commands of boxes only, for glyphs without an
        // atlas and for images the resolver does not supply. Sampled as colour or coverage it
        // gives 0, and boxes do not read it.
        GLuint texture = pass.gl.missing_texture;
        bool encode = false;
        bool flip_y = false;
        if (cmd.texture_kind == TextureKind::Glyphs && glyphs) {
            texture = pass.gl.glyph_texture;
        } else if (textures[i] && textures[i]->gl_name != 0) {
            texture = textures[i]->gl_name;
            // Sampling an sRGB texture yields linear values, so the shader has to encode them
            // again to match the other colours.
            encode = textures[i]->srgb;
            flip_y = textures[i]->flip_y;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(pass.u_encode, encode ? 1 : 0);
        glUniform1i(pass.u_flip_y, flip_y ? 1 : 0);
        const glm::vec2 min = cmd.clip.min * to_physical;
        const glm::vec2 max = cmd.clip.max * to_physical;
        // GL counts scissor rows from the bottom, so the box starts at the framebuffer height
        // minus the clip's lower edge. With a 1600x1200 framebuffer over an 800x600 viewport, a
        // clip from y 100 to 300 covers 200 to 600 in pixels and becomes y = 600 with height 400.
        glScissor(static_cast<GLint>(min.x),
                  static_cast<GLint>(static_cast<float>(framebuffer_size.y) - max.y),
                  static_cast<GLsizei>(max.x - min.x), static_cast<GLsizei>(max.y - min.y));
        point_attributes(cmd.first);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(cmd.count));
        ++pass.stats.draw_calls;
    }
    // Unbound so that later attribute calls elsewhere do not alter this vertex array.
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine::ui
