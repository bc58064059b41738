// Console primitives: vertices in video-memory pixels, moved by the drawing
// offset onto the 1024x512 render target. Video-memory row y is framebuffer
// row y, as glScissor, glBlitFramebuffer and glTexSubImage2D address it.

layout(location = 0) in ivec2 a_position;
layout(location = 1) in float a_depth;
layout(location = 2) in uint a_colour;
layout(location = 3) in uint a_clut;
layout(location = 4) in uint a_mode;
layout(location = 5) in uvec2 a_texcoord;

uniform vec2 u_vertexOffsets;

noperspective out vec3 v_colour;
noperspective out vec2 v_texcoord;
flat out int v_mode;
flat out int v_solidPartOnly;
flat out ivec2 v_clut;
flat out float v_depth;

void main() {
    vec2 p = vec2(a_position) + u_vertexOffsets;
    gl_Position = vec4(p.x / 512.0 - 1.0, p.y / 256.0 - 1.0, 0.0, 1.0);
    v_colour = vec3(float(a_colour & 0xFFu), float((a_colour >> 8) & 0xFFu), float((a_colour >> 16) & 0xFFu));
    v_texcoord = vec2(a_texcoord);
    v_mode = int(a_mode & 0xFFFFu);
    // The back end's mark above the mode word (GpuVertex::solidPartOnly).
    v_solidPartOnly = int(a_mode >> 16u);
    v_clut = ivec2(int(a_clut & 63u) * 16, int((a_clut >> 6) & 511u));
    v_depth = a_depth;
}
