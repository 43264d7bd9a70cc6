#version 330 core
// The sea surface: a flat mesh at height 0 with slow swells added here.

layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv0;

uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform float u_time;

out vec3 v_world_position;
out vec2 v_uv0;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    // Small enough to stay clear of the shore's terrain.
    world.y += 0.025 * sin(world.x * 0.7 + u_time * 1.3) * cos(world.z * 0.6 + u_time * 0.9);
    v_world_position = world.xyz;
    v_uv0 = a_uv0;
    gl_Position = u_view_proj * world;
}
