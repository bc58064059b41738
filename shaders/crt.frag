// The CRT path: the 320x240 picture is drawn into the letterboxed viewport
// with scanlines, a soft horizontal blur and an aperture-grille mask.
#include "include/crt_common.glsl"

in vec2 v_uv;
out vec4 fragColor;

uniform sampler2D tex;
uniform float gamma;
uniform vec2 TextureSize;

void main() {
    vec2 texel = v_uv * TextureSize;
    vec2 center = (floor(texel) + 0.5) / TextureSize;
    float dx = 0.5 / TextureSize.x;
    vec3 color = texture(tex, center).rgb * 0.6
               + texture(tex, center - vec2(dx, 0.0)).rgb * 0.2
               + texture(tex, center + vec2(dx, 0.0)).rgb * 0.2;
    color *= scanlineWeight(fract(texel.y));
    color *= maskTint(gl_FragCoord.x);
    color = pow(color, vec3(1.0 / gamma));
    fragColor = vec4(color * 1.15, 1.0);
}
