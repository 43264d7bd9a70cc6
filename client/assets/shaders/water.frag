#version 330 core
// The sea surface: the repeating water texture scrolled in two directions, tinted and translucent.
// u_water_params: rgb is the tint (linear), a the transparency scale: looking straight down the surface
// hides 1.6 times that share of what lies below, more towards the horizon.

in vec3 v_world_position;
in vec2 v_uv0;

uniform sampler2D u_water_texture;
uniform vec4 u_water_params;
uniform vec3 u_camera_position;
uniform vec3 u_directional_direction;
uniform vec3 u_directional_radiance;
uniform float u_time;

out vec4 o_color;

vec3 encode_srgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 lo = c * 12.92;
    vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.0031308))));
}

void main() {
    vec2 drift_a = vec2(0.021, 0.013) * u_time;
    vec2 drift_b = vec2(-0.017, 0.024) * u_time;
    vec3 texel = 0.5 * (texture(u_water_texture, v_uv0 + drift_a).rgb +
                        texture(u_water_texture, v_uv0 * 1.37 + drift_b).rgb);
    vec3 color = texel * u_water_params.rgb;

    vec3 v = normalize(u_camera_position - v_world_position);
    // Looking along the surface shows more reflection and less of the floor.
    float fresnel = pow(1.0 - clamp(v.y, 0.0, 1.0), 4.0);
    float alpha = mix(min(u_water_params.a * 1.6, 1.0), 0.95, fresnel);

    // A soft glint of the sun, rippled by the texture; none without a sun.
    vec3 l = -normalize(u_directional_direction);
    vec3 h = normalize(l + v);
    float sun = clamp(dot(u_directional_radiance, vec3(0.2126, 0.7152, 0.0722)) * 0.35, 0.0, 1.0);
    float glint = pow(max(h.y, 0.0), 180.0) * (0.6 + 0.8 * texel.g) * sun;
    color += vec3(glint);

    o_color = vec4(encode_srgb(color), clamp(alpha + glint, 0.0, 1.0));
}
