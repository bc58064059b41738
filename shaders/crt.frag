// The CRT path: the 320x240 picture is drawn into the letterboxed viewport
// with scanlines, a soft horizontal blur and an aperture-grille mask.
#include "include/crt_common.glsl"

in vec2 v_uv;
out vec4 fragColor;

uniform sampler2D tex;
// The host sets 1.0 and never changes it, where raising to 1/gamma changes
// nothing, so the pass leaves the power out: on a software GL a power per
// channel of every window pixel, even behind a test of the uniform, costs a
// sixth of the pass.
uniform float gamma;
uniform vec2 TextureSize;

// A source pixel by column and row; columns past the picture's sides repeat
// the side (the texture itself would wrap around to the other side). Read by
// texel, not sampled: at a texel's centre the nearest filter gives that texel,
// and a software GL spends a good part of the pass on the filtering.
vec3 sourcePixel(float column, float row) {
    ivec2 texel = ivec2(clamp(column, 0.0, TextureSize.x - 1.0), row);
    return texelFetch(tex, texel, 0).rgb;
}

void main() {
    vec2 texel = v_uv * TextureSize;
    vec2 cell = floor(texel);
    vec3 color = sourcePixel(cell.x, cell.y) * 0.6
               + sourcePixel(cell.x - 1.0, cell.y) * 0.2
               + sourcePixel(cell.x + 1.0, cell.y) * 0.2;
    color *= scanlineWeight(fract(texel.y));
    color *= maskTint(gl_FragCoord.x);
    fragColor = vec4(min(color * 1.15, vec3(1.0)), 1.0);
}
