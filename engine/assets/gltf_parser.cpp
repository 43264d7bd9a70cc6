/*
 * Turns the bytes of a glTF or GLB file into a ParsedGltf, with tinygltf doing the JSON and buffer
 * work. parse_gltf drives everything: it loads the model with file access refused, converts
 * textures, materials, meshes, nodes, scenes, skins and animations in that order, and stops at the
 * first error. Numeric arrays go through view_accessor, which checks their range before a reader
 * touches the data. Cross references stay plain indices, so the output arrays keep the order and
 * length of the model's, and required references are checked so that later users can index
 * directly.
 */
#include "engine/assets/gltf_parser.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/assets/image_loader.h"

namespace engine {

namespace {

// --- accessor reading ---

// Component values of one accessor as floats (normalised integers scaled to 0..1 / -1..1) or as
// integers, with every byte checked against its buffer so a corrupt file cannot read out of bounds.
struct AccessorView {
    // Points into a buffer of the tinygltf model, so a view must not outlive that model.
    const std::uint8_t* data = nullptr;
    std::size_t count = 0;
    // Bytes from the start of one element to the start of the next; at least the element size.
    std::size_t stride = 0;
    int components = 0;
    int component_type = 0;
    bool normalized = false;
};

// Bytes per component. Zero marks a type the readers do not handle, and view_accessor refuses it.
std::size_t component_size(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

bool is_unsigned_integer(int type) {
    return type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
           type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

// Offsets, strides and counts come from the file: any sum or product of them may wrap around.
bool add_fits(std::size_t a, std::size_t b, std::size_t& sum) {
    // The builtin reports true on overflow, hence the negation. The output is written even then,
    // with the wrapped value, so it must not be used after a false result.
    return !__builtin_add_overflow(a, b, &sum);
}
bool multiply_fits(std::size_t a, std::size_t b, std::size_t& product) {
    return !__builtin_mul_overflow(a, b, &product);
}

// Fills `view` only on success. The readers below do no range checks of their own, so a view must
// come from here.
bool view_accessor(const tinygltf::Model& model, int index, AccessorView& view, std::string& error) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) {
        error = fmt::format("accessor {} does not exist", index);
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    if (a.sparse.isSparse) {
        error = fmt::format("accessor {} is sparse, which is not supported", index);
        return false;
    }
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    const std::size_t csize = component_size(a.componentType);
    // An unknown element type gives a count that is not positive. An accessor without a buffer
    // view is refused too, since there are no bytes to read.
    if (components <= 0 || csize == 0 || a.bufferView < 0 ||
        static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size()) {
        error = fmt::format("accessor {} is malformed", index);
        return false;
    }
    const tinygltf::BufferView& bv = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (bv.buffer < 0 || static_cast<std::size_t>(bv.buffer) >= model.buffers.size()) {
        error = fmt::format("accessor {} names a missing buffer", index);
        return false;
    }
    const std::vector<unsigned char>& buffer = model.buffers[static_cast<std::size_t>(bv.buffer)].data;
    const std::size_t element = csize * static_cast<std::size_t>(components);
    // A stride of zero means tightly packed. For three floats the element is 12 bytes, and that
    // becomes the stride.
    const std::size_t stride = bv.byteStride ? bv.byteStride : element;
    if (stride < element) {
        error = fmt::format("accessor {} has a stride shorter than its elements", index);
        return false;
    }
    // The accessor reads [a.byteOffset, a.byteOffset + span) of its view, which must lie in its buffer.
    std::size_t view_end = 0;
    std::size_t span = 0;
    std::size_t accessor_end = 0;
    // The last element needs no padding after it: with stride 16, element 12 and count 3 the span
    // is 16 * 2 + 12 = 44, not 48. A count of zero is caught first, because count - 1 would wrap;
    // its span stays 0. The order of the tests matters, as each sum is used only once it is known
    // to fit.
    const bool fits =
        add_fits(bv.byteOffset, bv.byteLength, view_end) && view_end <= buffer.size() &&
        (a.count == 0 || (multiply_fits(stride, a.count - 1, span) && add_fits(span, element, span))) &&
        add_fits(a.byteOffset, span, accessor_end) && accessor_end <= bv.byteLength;
    if (!fits) {
        error = fmt::format("accessor {} reaches past the end of its buffer", index);
        return false;
    }
    // Adding the two offsets cannot wrap: both ends were just shown to lie within the view and the
    // buffer.
    view = AccessorView{buffer.data() + bv.byteOffset + a.byteOffset,
                        a.count,
                        stride,
                        components,
                        a.componentType,
                        a.normalized};
    return true;
}

// Copies the bytes instead of casting the pointer, because offsets and strides from a file need
// not be aligned for T.
template <class T>
T load(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Reads one component and scales it if the accessor is normalised. 32-bit integers are converted
// without scaling, and large ones are rounded to what a float can hold.
float component_float(const AccessorView& v, const std::uint8_t* p) {
    switch (v.component_type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return load<float>(p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return v.normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const auto s = static_cast<float>(load<std::int8_t>(p));
            // Signed bytes reach -128, and -128 / 127 is about -1.008, so the result is clamped to
            // -1. The 16-bit case below does the same for -32768.
            return v.normalized ? std::max(s / 127.0f, -1.0f) : s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            const auto u = static_cast<float>(load<std::uint16_t>(p));
            return v.normalized ? u / 65535.0f : u;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            const auto s = static_cast<float>(load<std::int16_t>(p));
            return v.normalized ? std::max(s / 32767.0f, -1.0f) : s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return static_cast<float>(load<std::uint32_t>(p));
        default:
            return static_cast<float>(load<std::int32_t>(p));
    }
}

// Only for unsigned integer accessors (indices and joints).
std::uint32_t component_uint(const AccessorView& v, const std::uint8_t* p) {
    switch (v.component_type) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return load<std::uint16_t>(p);
        // Takes four bytes for any other type, so callers must have ruled out signed and float
        // accessors.
        default:
            return load<std::uint32_t>(p);
    }
}

// Reads `N` components per element (missing ones get `fill`, extra ones are dropped).
template <int N>
std::vector<glm::vec<N, float>> read_floats(const AccessorView& v, float fill = 0.0f) {
    // The fill value shows where the file has fewer components: a three-component colour read with
    // N = 4 and a fill of 1 gets alpha 1.
    std::vector<glm::vec<N, float>> out(v.count, glm::vec<N, float>(fill));
    const std::size_t csize = component_size(v.component_type);
    for (std::size_t i = 0; i < v.count; ++i) {
        const std::uint8_t* p = v.data + i * v.stride;
        // `c * csize` steps through the components inside an element, while the stride steps
        // between elements, so interleaved attributes work too.
        for (int c = 0; c < std::min(N, v.components); ++c) out[i][c] = component_float(v, p + c * csize);
    }
    return out;
}

// Gives one flat array with the elements packed together: component c of element i is at i *
// components + c, so with four components, component 1 of element 2 is at 9.
std::vector<std::uint32_t> read_uints(const AccessorView& v) {
    std::vector<std::uint32_t> out(v.count * static_cast<std::size_t>(v.components));
    const std::size_t csize = component_size(v.component_type);
    for (std::size_t i = 0; i < v.count; ++i) {
        for (int c = 0; c < v.components; ++c) {
            out[i * static_cast<std::size_t>(v.components) + static_cast<std::size_t>(c)] =
                component_uint(v, v.data + i * v.stride + static_cast<std::size_t>(c) * csize);
        }
    }
    return out;
}

// --- meshes ---

bool read_primitive(const tinygltf::Model& model, const tinygltf::Primitive& p, Mesh& mesh,
                    std::string& error) {
    // Answers the accessor index of a named attribute, or -1 when the primitive lacks it.
    const auto attribute = [&](const char* name) {
        const auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    const int position = attribute("POSITION");
    // Points and lines are not drawn; such a primitive keeps its place with an empty mesh.
    if (p.mode != TINYGLTF_MODE_TRIANGLES || position < 0) return true;
    AccessorView v;
    if (!view_accessor(model, position, v, error)) return false;
    // Positions of another type are treated like an undrawable primitive: success with an empty
    // mesh, so the numbering of the primitives is kept.
    if (v.component_type != TINYGLTF_COMPONENT_TYPE_FLOAT || v.components != 3) return true;
    mesh.positions = read_floats<3>(v);
    // The vertex count that the other attributes must match and that the indices must stay below.
    const std::size_t n = mesh.positions.size();

    // Handles one attribute that may be absent. Absence counts as success and leaves its array
    // empty; false means the attribute is there but cannot be used, and `error` says why.
    const auto optional = [&](const char* name, auto&& assign) {
        const int index = attribute(name);
        if (index < 0) return true;
        AccessorView a;
        if (!view_accessor(model, index, a, error)) return false;
        // Checked before assign runs, because read_uints handles unsigned types only. Bytes and
        // shorts also fit the 16-bit joints without loss.
        if (std::string_view(name) == "JOINTS_0" &&
            a.component_type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            a.component_type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            error = "joint indices are not unsigned bytes or shorts";
            return false;
        }
        // Vertex arrays are read in parallel, so a shorter or longer one would pair data with the
        // wrong vertex or run off the end.
        if (a.count != n) {
            error = fmt::format("attribute {} has {} entries for {} positions", name, a.count, n);
            return false;
        }
        assign(a);
        return true;
    };
    const bool ok =
        optional("NORMAL", [&](const AccessorView& a) { mesh.normals = read_floats<3>(a); }) &&
        optional("TEXCOORD_0", [&](const AccessorView& a) { mesh.uv0 = read_floats<2>(a); }) &&
        optional("COLOR_0", [&](const AccessorView& a) { mesh.colors = read_floats<4>(a, 1.0f); }) &&
        optional("JOINTS_0",
                 [&](const AccessorView& a) {
                     const std::vector<std::uint32_t> j = read_uints(a);
                     mesh.joints.resize(n, glm::u16vec4(0));
                     const auto comps = static_cast<std::size_t>(a.components);
                     for (std::size_t i = 0; i < n; ++i) {
                         // Joints beyond the fourth component are dropped, and missing ones keep
                         // the 0 from the resize.
                         for (std::size_t c = 0; c < std::min<std::size_t>(4, comps); ++c) {
                             mesh.joints[i][static_cast<int>(c)] =
                                 static_cast<std::uint16_t>(j[i * comps + c]);
                         }
                     }
                 }) &&
        optional("WEIGHTS_0", [&](const AccessorView& a) { mesh.weights = read_floats<4>(a); });
    // The chain above stops at the first failing attribute, so `error` still holds that
    // attribute's message.
    if (!ok) return false;

    if (p.indices >= 0) {
        AccessorView a;
        if (!view_accessor(model, p.indices, a, error)) return false;
        if (!is_unsigned_integer(a.component_type)) {
            error = "indices are not unsigned integers";
            return false;
        }
        std::vector<std::uint32_t> indices = read_uints(a);
        // With 24 vertices the highest index allowed is 23. An empty vertex list rejects any index
        // at all.
        if (std::any_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i >= n; })) {
            error = "an index points past the last vertex";
            return false;
        }
        // 32-bit indices keep their width; bytes are widened to 16 bits and shorts stay as they
        // are, so the narrowing loses nothing.
        if (a.component_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
            mesh.indices = std::move(indices);
        } else {
            mesh.indices = std::vector<std::uint16_t>(indices.begin(), indices.end());
        }
    }
    return true;
}

// --- textures and materials ---

AddressMode address_from(int wrap) {
    // Any value other than the two repeat modes means clamping.
    switch (wrap) {
        case TINYGLTF_TEXTURE_WRAP_REPEAT:
            return AddressMode::Repeat;
        case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT:
            return AddressMode::MirrorRepeat;
        default:
            return AddressMode::ClampToEdge;
    }
}

// Starts from default_sampler() and changes what the file states, so an absent filter keeps the
// default.
SamplerDesc sampler_from(const tinygltf::Sampler& s) {
    SamplerDesc d = default_sampler();
    d.address_u = address_from(s.wrapS);
    d.address_v = address_from(s.wrapT);
    if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) d.mag_filter = FilterMode::Nearest;
    // The file packs two choices into this one value: the filter within a level and the filter
    // between mipmap levels.
    switch (s.minFilter) {
        case TINYGLTF_TEXTURE_FILTER_NEAREST:
        case TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_NEAREST:
            d.min_filter = FilterMode::Nearest;
            d.mipmap_filter = FilterMode::Nearest;
            break;
        // Only the filter within a level changes here; the one between levels keeps its default.
        case TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_LINEAR:
            d.min_filter = FilterMode::Nearest;
            break;
        case TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST:
            d.mipmap_filter = FilterMode::Nearest;
            break;
        default:
            break;
    }
    return d;
}

// Embedded images go through the same size-capped decoder as image files. `model` is the model being
// loaded: its buffer views are read already, and the bytes tinygltf hands over for a buffer view were
// never checked against their buffer.
bool load_image_data(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                     const unsigned char* bytes, int size, void* model) {
    const auto& m = *static_cast<const tinygltf::Model*>(model);
    std::size_t length = size < 0 ? 0 : static_cast<std::size_t>(size);
    // For an image stored in a buffer view, `bytes` is the start of that view. Its end is checked
    // against the buffer, and the view's own length is used instead of `size`.
    if (image->bufferView >= 0) {
        const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(image->bufferView)];
        std::size_t end = 0;
        if (!add_fits(view.byteOffset, view.byteLength, end) ||
            end > m.buffers[static_cast<std::size_t>(view.buffer)].data.size()) {
            if (err) *err += fmt::format("image {} reaches past the end of its buffer\n", index);
            return false;
        }
        length = view.byteLength;
    }
    Image decoded;
    std::string error;
    if (!decode_image({bytes, length}, decoded, error)) {
        if (err) *err += fmt::format("image {}: {}\n", index, error);
        return false;
    }
    // Only size and pixels go back into the model. Four components of 8 bits are what image_from
    // expects, so the two functions must agree on this layout.
    image->width = static_cast<int>(decoded.width);
    image->height = static_cast<int>(decoded.height);
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(decoded.data);
    return true;
}

// The pixels load_image_data decoded; several textures may share one image.
bool image_from(const tinygltf::Image& src, Image& out) {
    // Confirms the layout before the pixels are used: a 4 by 2 image must hold exactly 4 * 2 * 4 =
    // 32 bytes. An image that was never decoded fails the test.
    const bool decoded =
        src.component == 4 && src.bits == 8 && src.width > 0 && src.height > 0 &&
        src.image.size() == static_cast<std::size_t>(src.width) * static_cast<std::size_t>(src.height) * 4;
    if (!decoded) return false;
    out.width = static_cast<std::uint32_t>(src.width);
    out.height = static_cast<std::uint32_t>(src.height);
    out.format = ImageFormat::Rgba8Srgb;
    // Copied rather than moved, because another texture may name the same image later.
    out.data = src.image;
    return true;
}

// Cannot fail: fields that are missing or of the wrong length leave the StandardMaterial default
// in place.
ParsedMaterial material_from(const tinygltf::Material& m, std::size_t texture_count) {
    ParsedMaterial out;
    StandardMaterial& s = out.material;
    const std::vector<double>& f = m.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) {
        s.base_color = Color::linear_rgb(static_cast<float>(f[0]), static_cast<float>(f[1]),
                                         static_cast<float>(f[2]), static_cast<float>(f[3]));
    }
    s.perceptual_roughness = static_cast<float>(m.pbrMetallicRoughness.roughnessFactor);
    // Any other mode, "OPAQUE" included, keeps the material's default alpha mode.
    if (m.alphaMode == "MASK") {
        s.alpha_mode = AlphaMode::Mask;
    } else if (m.alphaMode == "BLEND") {
        s.alpha_mode = AlphaMode::Blend;
    }
    s.alpha_cutoff = static_cast<float>(m.alphaCutoff);
    s.cull_mode = m.doubleSided ? CullMode::None : CullMode::Back;
    if (m.emissiveFactor.size() == 3) {
        s.emissive = Color::linear_rgb(static_cast<float>(m.emissiveFactor[0]),
                                       static_cast<float>(m.emissiveFactor[1]),
                                       static_cast<float>(m.emissiveFactor[2]));
    }
    s.unlit = m.extensions.contains("KHR_materials_unlit");
    const int texture = m.pbrMetallicRoughness.baseColorTexture.index;
    // A texture index out of range is dropped, so the material simply has no base colour texture.
    // Those kept can index the texture array directly.
    if (texture >= 0 && static_cast<std::size_t>(texture) < texture_count) {
        out.base_color_texture = static_cast<std::uint32_t>(texture);
    }
    return out;
}

// --- nodes, skins, animations ---

bool index_ok(int i, std::size_t size) {
    // tinygltf uses -1 for a reference that is not set, so this also answers whether an optional
    // reference is present.
    return i >= 0 && static_cast<std::size_t>(i) < size;
}

// Copies references without checking them; parse_gltf compares them with the model's arrays
// straight afterwards. A node holds either a matrix or separate translation, rotation and scale,
// and both end up as the latter.
ParsedNode node_from(const tinygltf::Node& n) {
    ParsedNode out;
    out.name = n.name;
    if (n.matrix.size() == 16) {
        glm::dmat4 m;
        // Both sides store the sixteen numbers column by column, so a straight copy is enough.
        std::copy(n.matrix.begin(), n.matrix.end(), glm::value_ptr(m));
        glm::vec3 skew;
        glm::vec4 perspective;
        // Skew and perspective are required by the call but have no place in ParsedNode, so they
        // are discarded.
        glm::decompose(glm::mat4(m), out.scale, out.rotation, out.translation, skew, perspective);
    } else {
        if (n.translation.size() == 3)
            out.translation = {n.translation[0], n.translation[1], n.translation[2]};
        // The file stores x, y, z, w while this constructor takes w first: [0, 0, 0, 1] becomes
        // quat(1, 0, 0, 0), the identity.
        if (n.rotation.size() == 4)
            out.rotation = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                     static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        if (n.scale.size() == 3) out.scale = {n.scale[0], n.scale[1], n.scale[2]};
    }
    // A negative child turns into a huge unsigned value, -1 into 4294967295, and so fails the
    // range check in parse_gltf.
    for (const int child : n.children) out.children.push_back(static_cast<std::uint32_t>(child));
    if (n.mesh >= 0) out.mesh = static_cast<std::uint32_t>(n.mesh);
    if (n.skin >= 0) out.skin = static_cast<std::uint32_t>(n.skin);
    return out;
}

bool read_skin(const tinygltf::Model& model, const tinygltf::Skin& s, Skin& out, std::string& error) {
    for (const int joint : s.joints) {
        if (!index_ok(joint, model.nodes.size())) {
            error = "a skin names a missing joint node";
            return false;
        }
        out.joints.push_back(static_cast<std::uint32_t>(joint));
    }
    // One matrix per joint, identity unless the file supplies them, so the two arrays always run
    // in parallel.
    out.inverse_bind_matrices.assign(out.joints.size(), glm::mat4(1.0f));
    if (s.inverseBindMatrices >= 0) {
        AccessorView v;
        if (!view_accessor(model, s.inverseBindMatrices, v, error)) return false;
        // Extra matrices are tolerated and ignored; too few are an error, since the loop below
        // reads one per joint.
        if (v.components != 16 || v.component_type != TINYGLTF_COMPONENT_TYPE_FLOAT ||
            v.count < out.joints.size()) {
            error = "a skin's inverse bind matrices are malformed";
            return false;
        }
        for (std::size_t i = 0; i < out.joints.size(); ++i) {
            // Each element was checked to be sixteen floats, which is the 64 bytes of a glm::mat4.
            std::memcpy(glm::value_ptr(out.inverse_bind_matrices[i]), v.data + i * v.stride,
                        sizeof(glm::mat4));
        }
    }
    return true;
}

bool read_animation(const tinygltf::Model& model, const tinygltf::Animation& a, AnimationClip& clip,
                    std::string& error) {
    clip.name = a.name;
    // Each channel that moves, turns or scales a node becomes one curve; any bad reference or
    // length fails the whole animation.
    for (const tinygltf::AnimationChannel& channel : a.channels) {
        AnimationCurve curve;
        if (channel.target_path == "translation") {
            curve.property = AnimatedProperty::Translation;
        } else if (channel.target_path == "rotation") {
            curve.property = AnimatedProperty::Rotation;
        } else if (channel.target_path == "scale") {
            curve.property = AnimatedProperty::Scale;
        } else {
            continue;  // morph weights are not animated
        }
        if (!index_ok(channel.target_node, model.nodes.size()) ||
            !index_ok(channel.sampler, a.samplers.size())) {
            error = "an animation channel names a missing node or sampler";
            return false;
        }
        curve.target_node = static_cast<std::uint32_t>(channel.target_node);
        // The name is kept beside the index; it is empty when the node has none.
        curve.target_name = model.nodes[curve.target_node].name;
        const tinygltf::AnimationSampler& sampler = a.samplers[static_cast<std::size_t>(channel.sampler)];
        // Anything that is neither "STEP" nor "CUBICSPLINE" counts as linear.
        curve.interpolation = sampler.interpolation == "STEP"          ? Interpolation::Step
                              : sampler.interpolation == "CUBICSPLINE" ? Interpolation::CubicSpline
                                                                       : Interpolation::Linear;
        AccessorView input;
        AccessorView output;
        if (!view_accessor(model, sampler.input, input, error) ||
            !view_accessor(model, sampler.output, output, error)) {
            return false;
        }
        for (const glm::vec1& t : read_floats<1>(input)) curve.times.push_back(t.x);
        // Values are stored as four floats for all properties. Translation and scale leave w at 0;
        // a rotation keeps the file's order x, y, z, w.
        curve.values = read_floats<4>(output);
        // A cubic spline key carries an in-tangent, a value and an out-tangent, so 5 keys need 15
        // values, while the other modes need 5.
        const std::size_t per_key = curve.interpolation == Interpolation::CubicSpline ? 3 : 1;
        if (curve.values.size() != curve.times.size() * per_key) {
            error = "an animation sampler's input and output lengths disagree";
            return false;
        }
        // The clip lasts as long as its longest curve. The last key is taken as a curve's end,
        // which relies on ascending key times.
        if (!curve.times.empty()) clip.duration = std::max(clip.duration, curve.times.back());
        clip.curves.push_back(std::move(curve));
    }
    return true;
}

// Every node has at most one parent and no node is its own ancestor, so walks over the tree end.
bool is_forest(const std::vector<ParsedNode>& nodes) {
    // Marks a node without a parent. Child indices are used to index `parent`, so they must have
    // been range-checked before the call.
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> parent(nodes.size(), kNone);
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        for (const std::uint32_t c : nodes[i].children) {
            // Catches a second parent, a child listed twice and a node that lists itself.
            if (parent[c] != kNone || c == i) return false;
            parent[c] = i;
        }
    }
    // With one parent at most, the nodes of a cycle are the only ones no walk down from the roots reaches.
    std::vector<std::uint32_t> stack;
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        if (parent[i] == kNone) stack.push_back(i);
    }
    // With links 0 to 1, 2 to 3 and 3 to 2, the only root is 0, so two of the four nodes are
    // reached and the cycle shows. No node is counted twice, since each has one parent at most. An
    // empty list passes with 0 == 0.
    std::size_t reached = 0;
    while (!stack.empty()) {
        const std::uint32_t at = stack.back();
        stack.pop_back();
        ++reached;
        stack.insert(stack.end(), nodes[at].children.begin(), nodes[at].children.end());
    }
    return reached == nodes.size();
}

// A tree's root gets the animation player when spawned, so every scene root whose subtree holds a curve's
// target is one. The nodes form a forest (checked before), so each walk down ends.
void find_animation_roots(ParsedGltf& out) {
    // One flag per node, set for the targets of all clips together, so the walks below need not
    // look at the curves again.
    std::vector<bool> animated(out.nodes.size(), false);
    for (const AnimationClip& clip : out.animations) {
        for (const AnimationCurve& curve : clip.curves) {
            if (curve.target_node < animated.size()) animated[curve.target_node] = true;
        }
    }
    std::vector<std::uint32_t> stack;
    for (const std::vector<std::uint32_t>& roots : out.scenes) {
        // Added even when nothing in the scene is animated, because finish_gltf reads this list by
        // scene index.
        std::vector<std::uint32_t>& found = out.animation_roots.emplace_back();
        for (const std::uint32_t root : roots) {
            // Resets the stack for each root, as the break below may leave nodes of the previous
            // tree on it.
            stack.assign(1, root);
            while (!stack.empty()) {
                const std::uint32_t at = stack.back();
                stack.pop_back();
                if (animated[at]) {
                    // One animated node is enough, so the rest of the tree is skipped and the root
                    // is not added again for further targets.
                    found.push_back(root);
                    break;
                }
                stack.insert(stack.end(), out.nodes[at].children.begin(), out.nodes[at].children.end());
            }
        }
    }
}

// Files must be self-contained: nothing outside the given bytes is read.
bool refuse_read(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err = fmt::format("external file \"{}\" is not supported", path);
    return false;
}
bool refuse_exists(const std::string&, void*) {
    return false;
}
// Returns the path unchanged, so the message from refuse_read shows the name as the file gave it.
std::string keep_path(const std::string& path, void*) {
    return path;
}
bool refuse_write(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

}  // namespace

// On failure `error` holds the reason and `out` may be partly filled, so callers must use it only
// after a true result.
bool parse_gltf(std::span<const std::uint8_t> bytes, ParsedGltf& out, std::string& error) {
    tinygltf::TinyGLTF loader;
    // Data embedded in the file needs none of these callbacks, so self-contained files load while
    // a reference to another file fails.
    loader.SetFsCallbacks(
        tinygltf::FsCallbacks{refuse_exists, keep_path, refuse_read, refuse_write, nullptr});
    tinygltf::Model model;
    // The model's address goes along so that load_image_data can look up buffer views while the
    // model is still being loaded.
    loader.SetImageLoader(load_image_data, &model);
    // tinygltf takes the length as an unsigned int; a larger size would be cut off by the casts
    // below.
    if (bytes.size() > std::numeric_limits<unsigned>::max()) {
        error = "the file is too large";
        return false;
    }
    std::string warn;
    // Binary files start with these four bytes and anything else is tried as JSON text. The size
    // is tested first, so memcmp never reads beyond a tiny input.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    const bool loaded = binary ? loader.LoadBinaryFromMemory(&model, &error, &warn, bytes.data(),
                                                             static_cast<unsigned>(bytes.size()))
                               : loader.LoadASCIIFromString(&model, &error, &warn,
                                                            reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<unsigned>(bytes.size()), "");
    if (!loaded) {
        if (error.empty()) error = "not a glTF file";
        return false;
    }
    // Drops any text left by a successful load, so a later message stands alone.
    error.clear();
    out = ParsedGltf{};

    for (const tinygltf::Texture& t : model.textures) {
        Image image;
        // A texture without a usable source keeps an empty image instead of being skipped;
        // skipping it would shift the indices that materials use.
        if (index_ok(t.source, model.images.size()) &&
            !image_from(model.images[static_cast<std::size_t>(t.source)], image)) {
            error = fmt::format("image {} has an unsupported layout", t.source);
            return false;
        }
        if (index_ok(t.sampler, model.samplers.size()))
            image.sampler = sampler_from(model.samplers[static_cast<std::size_t>(t.sampler)]);
        out.textures.push_back(std::move(image));
    }
    for (const tinygltf::Material& m : model.materials)
        out.materials.push_back(material_from(m, out.textures.size()));
    for (const tinygltf::Mesh& m : model.meshes) {
        ParsedMesh mesh;
        mesh.name = m.name;
        for (const tinygltf::Primitive& p : m.primitives) {
            ParsedPrimitive primitive;
            if (!read_primitive(model, p, primitive.mesh, error)) return false;
            primitive.bounds = compute_aabb(primitive.mesh);
            // A missing or wrong material index leaves the primitive without a material, whereas
            // the node references below are errors.
            if (index_ok(p.material, model.materials.size()))
                primitive.material = static_cast<std::uint32_t>(p.material);
            mesh.primitives.push_back(std::move(primitive));
        }
        out.meshes.push_back(std::move(mesh));
    }
    for (const tinygltf::Node& n : model.nodes) {
        ParsedNode node = node_from(n);
        // Must come before is_forest, which indexes by child, and before finish_gltf, which
        // indexes by child and mesh.
        const bool refs_ok = std::all_of(node.children.begin(), node.children.end(),
                                         [&](std::uint32_t c) { return c < model.nodes.size(); }) &&
                             (!node.mesh || *node.mesh < model.meshes.size()) &&
                             (!node.skin || *node.skin < model.skins.size());
        if (!refs_ok) {
            error = fmt::format("node \"{}\" refers to a missing child, mesh or skin", n.name);
            return false;
        }
        out.nodes.push_back(std::move(node));
    }
    // Needs the complete node list, because a child may come after its parent. The walks in
    // find_animation_roots rely on this check to end.
    if (!is_forest(out.nodes)) {
        error = "the node hierarchy is not a tree";
        return false;
    }
    for (const tinygltf::Scene& s : model.scenes) {
        std::vector<std::uint32_t> roots;
        for (const int root : s.nodes) {
            if (!index_ok(root, model.nodes.size())) {
                error = "a scene names a missing node";
                return false;
            }
            roots.push_back(static_cast<std::uint32_t>(root));
        }
        out.scenes.push_back(std::move(roots));
    }
    // Left unset when the file names no valid default scene; finish_gltf then leaves its own
    // default unset too.
    if (index_ok(model.defaultScene, model.scenes.size()))
        out.default_scene = static_cast<std::uint32_t>(model.defaultScene);
    for (const tinygltf::Skin& s : model.skins) {
        Skin skin;
        if (!read_skin(model, s, skin, error)) return false;
        out.skins.push_back(std::move(skin));
    }
    for (const tinygltf::Animation& a : model.animations) {
        AnimationClip clip;
        if (!read_animation(model, a, clip, error)) return false;
        out.animations.push_back(std::move(clip));
    }
    // Comes last because it combines the finished nodes, scenes and animations.
    find_animation_roots(out);
    return true;
}

}  // namespace engine
