#version 330 core
// A campfire flame: white-yellow at the foot (uv.y 0), orange then red towards the tip (uv.y 1), with
// tongues of brighter fire rising around the ring (uv.x) and fading out at the top.

in vec2 v_uv0;
in float v_flicker;

uniform float u_time;

out vec4 o_color;

vec3 encode_srgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 lo = c * 12.92;
    vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.0031308))));
}

void main() {
    float h = clamp(v_uv0.y, 0.0, 1.0);
    float around = v_uv0.x * 6.2831853;
    // Tongues climb the flame: bands that move up with time and wander around the ring.
    float tongues = 0.5 + 0.5 * sin(around * 3.0 + sin(u_time * 2.7 + h * 5.0) * 1.5 - h * 9.0 + u_time * 8.0);
    float heat = clamp(1.0 - h * 1.1 + 0.25 * (tongues - 0.5) + 0.1 * v_flicker, 0.0, 1.0);

    vec3 red = vec3(0.9, 0.12, 0.02);
    vec3 orange = vec3(1.0, 0.45, 0.05);
    vec3 yellow = vec3(1.0, 0.9, 0.45);
    vec3 color = mix(red, orange, smoothstep(0.1, 0.5, heat));
    color = mix(color, yellow, smoothstep(0.55, 0.95, heat));

    float alpha = (1.0 - smoothstep(0.55, 1.0, h)) * (0.65 + 0.35 * tongues) * 0.9;
    o_color = vec4(encode_srgb(color), clamp(alpha, 0.0, 1.0));
}
