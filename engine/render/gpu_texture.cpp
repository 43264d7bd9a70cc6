/*
 * Uploads a four-byte-per-pixel image as a 2D texture with its sampler settings, and gives a
 * render target a depth buffer and a framebuffer that draws into the texture. upload_image adds
 * the entry to the pool only once everything is built; destroy_texture takes it out and deletes
 * its GL names. A failed render target is cleaned up by the same delete_gl_objects, which skips
 * names that are 0.
 */
#include <epoxy/gl.h>

#include "engine/render/gpu_resources.h"

namespace engine {

namespace {

GLint gl_address(AddressMode m) {
    switch (m) {
        case AddressMode::Repeat:
            return GL_REPEAT;
        case AddressMode::MirrorRepeat:
            return GL_MIRRORED_REPEAT;
        case AddressMode::ClampToEdge:
            break;
    }
    return GL_CLAMP_TO_EDGE;
}

// GL folds two choices into one value: the first word filters within a mip level, the second
// between levels. Linear min with Nearest mipmap gives GL_LINEAR_MIPMAP_NEAREST.
GLint gl_min_filter(const SamplerDesc& s) {
    if (s.min_filter == FilterMode::Nearest) {
        return s.mipmap_filter == FilterMode::Nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR;
    }
    return s.mipmap_filter == FilterMode::Nearest ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
}

void apply_sampler(const SamplerDesc& s, bool mipmapped) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, gl_address(s.address_u));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, gl_address(s.address_v));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, gl_address(s.address_w));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    s.mag_filter == FilterMode::Nearest ? GL_NEAREST : GL_LINEAR);
    const GLint plain_min = s.min_filter == FilterMode::Nearest ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter on a texture that has only level 0 would make it incomplete, and sampling it
    // would not return its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? gl_min_filter(s) : plain_min);
}

}  // namespace

GpuTextureHandle upload_image(GpuTextures& textures, const Image& image) {
    // The first factor is widened so the whole product is computed in size_t; a 256 x 128 image
    // needs 131072 bytes. The exact match keeps glTexImage2D from reading past the data.
    const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
    if (image.width == 0 || image.height == 0 || image.data.size() != expected) return {};

    GpuTexture gpu;
    gpu.size = {image.width, image.height};
    glGenTextures(1, &gpu.texture);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    // Rows are tightly packed; setting this makes the upload independent of an alignment left by
    // other code.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The sRGB format makes the GPU decode colours to linear when sampling, while Rgba8Unorm
    // values are read as stored. The layout below only describes the byte order of the source.
    const GLint internal = image.format == ImageFormat::Rgba8Unorm ? GL_RGBA8 : GL_SRGB8_ALPHA8;
    const GLenum layout = image.format == ImageFormat::Bgra8Srgb ? GL_BGRA : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, static_cast<GLsizei>(image.width),
                 static_cast<GLsizei>(image.height), 0, layout, GL_UNSIGNED_BYTE, image.data.data());
    // Render targets change every frame, so they skip mipmaps.
    const bool mipmapped = !image.render_target;
    // Mip levels are computed from level 0, so this has to follow the pixel upload.
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    apply_sampler(image.sampler.value_or(default_sampler()), mipmapped);

    if (image.render_target) {
        glGenRenderbuffers(1, &gpu.depth_buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth_buffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(image.width),
                              static_cast<GLsizei>(image.height));
        glGenFramebuffers(1, &gpu.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth_buffer);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Bound back before the result is acted on, so success and failure both leave the default
        // framebuffer bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            delete_gl_objects(gpu);
            return {};
        }
    }
    return textures.insert(gpu);
}

std::size_t upload_size(const Image& image) {
    return image.data.size();
}

void destroy_texture(GpuTextures& textures, GpuTextureHandle handle) {
    if (const std::optional<GpuTexture> gpu = textures.remove(handle)) delete_gl_objects(*gpu);
}

void delete_gl_objects(const GpuTexture& texture) {
    if (texture.framebuffer) glDeleteFramebuffers(1, &texture.framebuffer);
    if (texture.depth_buffer) glDeleteRenderbuffers(1, &texture.depth_buffer);
    if (texture.texture) glDeleteTextures(1, &texture.texture);
}

}  // namespace engine
