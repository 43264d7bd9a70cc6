// Toon look for standard materials: replaces only the fragment stage and is appended to the standard
// fragment prelude (inputs, uniforms and helpers come from there). Light falls into a few flat bands,
// the sun's shadow puts surfaces into the darkest band, and a faint rim lifts silhouettes off the
// background.

// Diffuse light quantised into four levels; the edges are smoothed over one pixel so the steps do not
// alias.
float toon_bands(float x) {
    float w = max(fwidth(x), 0.001);
    return 0.35 * smoothstep(0.02 - w, 0.02 + w, x) + 0.35 * smoothstep(0.35 - w, 0.35 + w, x) +
           0.30 * smoothstep(0.75 - w, 0.75 + w, x);
}

// Sky light filling the sun's shade: surfaces turned away from the sun or in its shadow keep this share
// of the sunlight, so shade reads as a darker tone of the same colour instead of black.
const float SUN_SHADE = 0.42;

void main() {
    vec4 base = standard_base_color();
    if (u_unlit) {
        o_color = encode_output(base.rgb, base.a);
        return;
    }
    vec3 n = standard_normal();
    vec3 v = normalize(u_camera_position - v_world_position);

    vec3 light = u_ambient;
    if (dot(u_directional_radiance, u_directional_radiance) > 0.0) {
        vec3 l = -normalize(u_directional_direction);
        float nl = max(dot(n, l), 0.0) * standard_shadow(v_world_position, n);
        light += u_directional_radiance / PI * mix(SUN_SHADE, 1.0, toon_bands(nl));
    }
    for (int i = 0; i < u_point_count; ++i) {
        vec3 to_light = u_point_position_range[i].xyz - v_world_position;
        float dist2 = max(dot(to_light, to_light), 0.0001);
        float range = u_point_position_range[i].w;
        float f = dist2 / (range * range);
        float window = clamp(1.0 - f * f, 0.0, 1.0);
        float nl = max(dot(n, to_light * inversesqrt(dist2)), 0.0);
        light += u_point_intensity[i] * window * window / dist2 / PI * toon_bands(nl);
    }

    float facing = max(dot(n, v), 0.0);
    float rim = smoothstep(0.55, 0.95, 1.0 - facing) * 0.18;
    vec3 color = base.rgb * (light + vec3(rim));
    o_color = encode_output(tonemap(color + u_emissive), base.a);
}
