#include "engine/render/standard_shader.h"

namespace engine {

// ---------------------------------------------------------------------------------------------------
// Contract of the standard material's programs (GLSL 330 core).
//
// Vertex inputs:   location 0 a_position (vec3), 1 a_normal (vec3), 2 a_uv0 (vec2), 3 a_color (vec4),
//                  4 a_joints (uvec4), 5 a_weights (vec4). Meshes without normals/uvs/colours get
//                  (0,1,0) / (0,0) / white; joints and weights are read only by skinned draws.
// Skinning:        samplerBuffer u_joint_matrices (unit 2; four RGBA32F texels per matrix),
//                  ivec2 u_joint_range (first matrix, count; count 0: not skinned). Positions and
//                  normals are blended from the vertex's four joint matrices before u_model applies.
// Vertex outputs = fragment inputs:
//   vec3 v_world_position   position in world space
//   vec3 v_world_normal     normal in world space (not normalised)
//   vec2 v_uv0              first texture coordinates
//   vec4 v_color            vertex colour (linear)
// Per draw:        mat4 u_model, mat3 u_normal_matrix, ivec2 u_joint_range, bool u_receive_shadow
// Per view:        mat4 u_view_proj, vec3 u_camera_position, float u_time (elapsed seconds; not in the
//                  prelude: a stage that wants it declares it)
// Material:        vec4 u_base_color (linear, alpha), sampler2D u_base_color_texture, bool u_has_texture,
//                  float u_perceptual_roughness, bool u_unlit, int u_alpha_mode (0 opaque, 1 mask,
//                  2 blend), float u_alpha_cutoff, vec3 u_emissive (linear)
// Lights (already multiplied by the exposure):
//                  vec3 u_directional_direction (the way the light travels), vec3 u_directional_radiance
//                  (zero: none), int u_point_count, vec4 u_point_position_range[16] (xyz position,
//                  w range), vec3 u_point_intensity[16], vec3 u_ambient
// Shadow:          sampler2DShadow u_shadow_map (unit 1), mat4 u_shadow_view_proj, bool u_shadow_enabled,
//                  vec2 u_shadow_bias (world units towards the light, along the normal)
// Output:          vec4 o_color, sRGB-encoded colour and alpha.
// A replacement fragment stage is appended to the fragment prelude: no #version line, it defines main().
// Helpers it may call: standard_base_color(), standard_normal(),
// standard_lighting(albedo, normal, roughness) (sun shadow included), standard_shadow(world_position,
// normal) (1 lit by the sun, 0 in its shadow, filtered in between; 1 outside the cascade, without a
// shadowed sun and for draws that receive no shadow), tonemap(linear), encode_output(linear, alpha).
// ---------------------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv0;
layout(location = 3) in vec4 a_color;
layout(location = 4) in uvec4 a_joints;
layout(location = 5) in vec4 a_weights;

uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform samplerBuffer u_joint_matrices;
uniform ivec2 u_joint_range;

out vec3 v_world_position;
out vec3 v_world_normal;
out vec2 v_uv0;
out vec4 v_color;

mat4 joint_matrix(uint joint) {
    // Indices beyond the skin's joints (a broken file) fall back to its last joint.
    int base = (u_joint_range.x + min(int(joint), u_joint_range.y - 1)) * 4;
    return mat4(texelFetch(u_joint_matrices, base), texelFetch(u_joint_matrices, base + 1),
                texelFetch(u_joint_matrices, base + 2), texelFetch(u_joint_matrices, base + 3));
}

void main() {
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = a_normal;
    if (u_joint_range.y > 0) {
        mat4 skin = a_weights.x * joint_matrix(a_joints.x) + a_weights.y * joint_matrix(a_joints.y) +
                    a_weights.z * joint_matrix(a_joints.z) + a_weights.w * joint_matrix(a_joints.w);
        position = skin * position;
        // The cofactor matrix turns normals like the inverse transpose (up to scale, which the
        // fragment stage normalises away) without a division.
        mat3 m = mat3(skin);
        normal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * normal;
    }
    vec4 world = u_model * position;
    v_world_position = world.xyz;
    v_world_normal = u_normal_matrix * normal;
    v_uv0 = a_uv0;
    v_color = a_color;
    gl_Position = u_view_proj * world;
}
)glsl";

constexpr std::string_view kPrelude = R"glsl(#version 330 core
#define MAX_POINT_LIGHTS 16
in vec3 v_world_position;
in vec3 v_world_normal;
in vec2 v_uv0;
in vec4 v_color;

uniform vec3 u_camera_position;
uniform vec4 u_base_color;
uniform sampler2D u_base_color_texture;
uniform bool u_has_texture;
uniform float u_perceptual_roughness;
uniform bool u_unlit;
uniform int u_alpha_mode;
uniform float u_alpha_cutoff;
uniform vec3 u_emissive;

uniform vec3 u_directional_direction;
uniform vec3 u_directional_radiance;
uniform int u_point_count;
uniform vec4 u_point_position_range[MAX_POINT_LIGHTS];
uniform vec3 u_point_intensity[MAX_POINT_LIGHTS];
uniform vec3 u_ambient;

uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_view_proj;
uniform bool u_shadow_enabled;
uniform vec2 u_shadow_bias;
uniform bool u_receive_shadow;

out vec4 o_color;

const float PI = 3.14159265;

// Base colour times texture times vertex colour; masked fragments below the cutoff are discarded.
vec4 standard_base_color() {
    vec4 c = u_base_color * v_color;
    if (u_has_texture) c *= texture(u_base_color_texture, v_uv0);
    if (u_alpha_mode == 1) {
        if (c.a < u_alpha_cutoff) discard;
        c.a = 1.0;
    } else if (u_alpha_mode == 0) {
        c.a = 1.0;
    }
    return c;
}

// Unit normal facing the viewer, so back faces of double-sided materials light like front faces.
vec3 standard_normal() {
    vec3 n = normalize(v_world_normal);
    return gl_FrontFacing ? n : -n;
}

float light_specular(vec3 n, vec3 l, vec3 v, float roughness) {
    vec3 h = normalize(l + v);
    float a = max(roughness * roughness, 0.002);
    float a2 = a * a;
    float nh = max(dot(n, h), 0.0);
    float d = nh * nh * (a2 - 1.0) + 1.0;
    float ndf = a2 / (PI * d * d);
    return 0.04 * ndf * 0.25;
}

// How much sunlight reaches a point: 1 lit, 0 in shadow; the average of 3 x 3 filtered comparisons.
float standard_shadow(vec3 world_position, vec3 normal) {
    if (!u_shadow_enabled || !u_receive_shadow) return 1.0;
    // Moved off the surface, towards the light and along the normal, so it does not shadow itself.
    vec3 p = world_position - normalize(u_directional_direction) * u_shadow_bias.x +
             normalize(normal) * u_shadow_bias.y;
    vec4 clip = u_shadow_view_proj * vec4(p, 1.0);
    vec3 coord = clip.xyz / clip.w * 0.5 + 0.5;
    if (any(lessThan(coord, vec3(0.0))) || any(greaterThan(coord, vec3(1.0)))) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(u_shadow_map, 0));
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) lit += texture(u_shadow_map, vec3(coord.xy + vec2(x, y) * texel, coord.z));
    }
    return lit / 9.0;
}

// Sum of all lights on a surface of `albedo` (linear) facing `n`.
vec3 standard_lighting(vec3 albedo, vec3 n, float roughness) {
    vec3 v = normalize(u_camera_position - v_world_position);
    vec3 result = albedo * u_ambient;
    if (dot(u_directional_radiance, u_directional_radiance) > 0.0) {
        vec3 l = -normalize(u_directional_direction);
        float nl = max(dot(n, l), 0.0);
        result += (albedo / PI + light_specular(n, l, v, roughness)) * u_directional_radiance * nl *
                  standard_shadow(v_world_position, n);
    }
    for (int i = 0; i < u_point_count; ++i) {
        vec3 to_light = u_point_position_range[i].xyz - v_world_position;
        float dist2 = max(dot(to_light, to_light), 0.0001);
        float range = u_point_position_range[i].w;
        float f = dist2 / (range * range);
        float window = clamp(1.0 - f * f, 0.0, 1.0);
        vec3 l = to_light * inversesqrt(dist2);
        float nl = max(dot(n, l), 0.0);
        vec3 radiance = u_point_intensity[i] * window * window / dist2;
        result += (albedo / PI + light_specular(n, l, v, roughness)) * radiance * nl;
    }
    return result;
}

// Filmic curve for lit colours (scene-referred linear in, display linear out).
vec3 tonemap(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

vec4 encode_output(vec3 linear_color, float alpha) {
    vec3 c = clamp(linear_color, 0.0, 1.0);
    vec3 lo = c * 12.92;
    vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    return vec4(mix(hi, lo, vec3(lessThanEqual(c, vec3(0.0031308)))), alpha);
}
)glsl";

constexpr std::string_view kFragmentMain = R"glsl(
void main() {
    vec4 base = standard_base_color();
    if (u_unlit) {
        o_color = encode_output(base.rgb, base.a);
        return;
    }
    vec3 lit = standard_lighting(base.rgb, standard_normal(), u_perceptual_roughness);
    o_color = encode_output(tonemap(lit + u_emissive), base.a);
}
)glsl";

}  // namespace

std::string_view standard_vertex_source() {
    return kVertex;
}
std::string_view standard_fragment_prelude() {
    return kPrelude;
}
std::string_view standard_fragment_main() {
    return kFragmentMain;
}

std::string standard_fragment_source(std::string_view main_source) {
    std::string source(kPrelude);
    source += "#line 1 1\n";
    source += main_source;
    return source;
}

}  // namespace engine
