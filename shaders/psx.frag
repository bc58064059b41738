// The console's rasteriser rules for one fragment: texturing from video
// memory, modulation, dithering to 15 bits, semi-transparency and the mask
// bit. Colours are computed in the console's integer steps, so what lands in
// video memory is a 15-bit colour with the mask bit in alpha (0 or 1).
//
// Per-texel semi-transparency. GL blending is one equation per draw call,
// switched on for semi-transparent primitives; on the console only texels
// whose bit 15 is set blend, the others of the same primitive stay opaque.
// So the back end draws a semi-transparent primitive that samples a texture
// twice from the same vertices, telling this shader which fragments to keep
// (u_semiPass):
//   0  the solid draw, blending off: every fragment of an opaque primitive;
//      of a semi-transparent one (marked by the back end, v_solidPartOnly)
//      only the texels without bit 15
//   1  only blending fragments: texels with bit 15 and every fragment of an
//      untextured primitive; blending on
//   2  as 1, for the second draw of mode 0 with mask checking (below)
// The fragment depth is the primitive's place in the frame (later is deeper,
// a fill or the start of a frame resets it to 0). The solid draw of a run of
// primitives comes first and writes every depth; the blending draws after it
// pass only where their depth is greater than what is stored, so a blending
// fragment is never laid over a pixel that a later primitive covered, and
// blends over what the primitives before it left there.
//
// Mask checking (u_maskCheck) is done by blending on the destination alpha,
// the mask bit of the pixel underneath: with factors 1 - Da on the fragment
// and Da (or 1) on video memory a masked pixel keeps its colour and mask
// bit, exactly and for every fragment in drawing order. For that the shader
// hands over F already scaled where the mode scales it: F/4 for mode 3, and
// F/2 for mode 0, whose B/2 comes from a constant factor that also halves
// masked pixels; draw 3 then doubles those back (it writes 1 to be
// multiplied by the destination colour, and its own mask bit in alpha).
//
// GL blends in 8 bits per channel; to keep the console's rounding of halves
// and quarters, F is rounded down to an even value (mode 0) or a multiple of
// four (mode 3) before any blending.

noperspective in vec3 v_colour;
noperspective in vec2 v_texcoord;
flat in int v_mode;
flat in int v_solidPartOnly;
flat in ivec2 v_clut;
flat in float v_depth;

uniform sampler2D u_vramTex;
// u' = (u AND x) OR z, v' = (v AND y) OR w; (-1, -1, 0, 0) is no window.
uniform ivec4 u_texWindow;
uniform int u_forceSetSTP;
uniform int u_maskCheck;
uniform int u_semiPass;
uniform int u_semiMode;

out vec4 fragColor;

const int kUntexturedBit = 0x8000;
const int kDitherBit = 0x200;
const int kSemiTransparentBit = 0x8000;

// The console's 4x4 dither offsets, by (y AND 3, x AND 3) of the pixel.
const int kDither[16] = int[16](-4, 0, -3, 1, 2, -2, 3, -1, -3, 1, -4, 0, 3, -1, 2, -2);

// The 16-bit value of a video-memory pixel; addresses wrap like the console's.
int vramWord(ivec2 p) {
    vec4 t = texelFetch(u_vramTex, ivec2(p.x & 1023, p.y & 511), 0);
    ivec4 c = ivec4(round(t * vec4(31.0, 31.0, 31.0, 1.0)));
    return c.r | (c.g << 5) | (c.b << 10) | (c.a << 15);
}

// The texel at (u, v) of the primitive's texture page, through the colour
// table for 4-bit and 8-bit pages.
int texel(ivec2 uv) {
    ivec2 page = ivec2((v_mode & 15) * 64, ((v_mode >> 4) & 1) * 256);
    uv = (uv & 255 & u_texWindow.xy) | u_texWindow.zw;
    int depth = (v_mode >> 7) & 3;
    if (depth == 0) {
        int word = vramWord(page + ivec2(uv.x >> 2, uv.y));
        return vramWord(v_clut + ivec2((word >> ((uv.x & 3) * 4)) & 15, 0));
    }
    if (depth == 1) {
        int word = vramWord(page + ivec2(uv.x >> 1, uv.y));
        return vramWord(v_clut + ivec2((word >> ((uv.x & 1) * 8)) & 255, 0));
    }
    return vramWord(page + uv);
}

void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    bool dither = (v_mode & kDitherBit) != 0;
    int ditherOffset = kDither[(pixel.y & 3) * 4 + (pixel.x & 3)];
    ivec3 colour = ivec3(floor(v_colour + 0.5));
    ivec3 rgb;
    bool blends;
    int maskBit = u_forceSetSTP;

    if ((v_mode & kUntexturedBit) != 0) {
        blends = true;
        rgb = dither ? clamp(colour + ditherOffset, 0, 255) >> 3 : colour >> 3;
    } else {
        int t = texel(ivec2(floor(v_texcoord)));
        // Texel value 0 is the console's transparent texel.
        if (t == 0) discard;
        blends = (t & kSemiTransparentBit) != 0;
        maskBit |= blends ? 1 : 0;
        // Modulation: 0x80 per channel leaves the texel as it is.
        ivec3 product = ivec3(t & 31, (t >> 5) & 31, (t >> 10) & 31) * colour;
        rgb = dither ? clamp((product >> 4) + ditherOffset, 0, 255) >> 3 : min(product >> 7, 31);
    }

    if (u_semiPass == 0 && v_solidPartOnly != 0 && blends) discard;
    if (u_semiPass >= 1) {
        if (!blends) discard;
        if (u_semiPass == 2) {
            fragColor = vec4(1.0, 1.0, 1.0, float(maskBit));
            gl_FragDepth = v_depth;
            return;
        }
        if (u_semiMode == 0) rgb = u_maskCheck != 0 ? rgb >> 1 : rgb & ~1;
        if (u_semiMode == 3) rgb = u_maskCheck != 0 ? rgb >> 2 : rgb & ~3;
    }

    fragColor = vec4(vec3(rgb) / 31.0, float(maskBit));
    gl_FragDepth = v_depth;
}
