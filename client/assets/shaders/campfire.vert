#version 330 core
// A campfire flame: a cone whose uv.y runs from 0 at the foot to 1 at the tip. The upper part sways and
// the whole flame breathes with time; the foot stays on the logs.

layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv0;

uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform float u_time;

out vec2 v_uv0;
out float v_flicker;

void main() {
    float h = a_uv0.y;
    // Flames at different spots flicker out of step.
    float seed = dot(u_model[3].xz, vec2(12.9898, 78.233));
    float t = u_time + fract(sin(seed) * 43758.5453) * 10.0;
    float flicker = 0.5 * sin(t * 9.0) + 0.3 * sin(t * 15.7 + 1.3) + 0.2 * sin(t * 23.1 + 2.1);

    vec3 p = a_position;
    p.xz *= 1.0 + 0.08 * flicker * (1.0 - h);
    p.y *= 1.0 + 0.12 * flicker;
    float sway = h * h;
    p.x += sway * 0.09 * sin(t * 3.1 + p.y * 4.0);
    p.z += sway * 0.07 * cos(t * 2.3 + p.y * 3.0);

    v_uv0 = a_uv0;
    v_flicker = flicker;
    gl_Position = u_view_proj * (u_model * vec4(p, 1.0));
}
