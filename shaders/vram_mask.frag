// Rebuilds the depth mirror of the mask bits from the sampling copy of video
// memory, which holds the same pixels as the draw target where this runs.
#include "include/mask_depth.glsl"

uniform sampler2D tex;

void main() {
    float mask = texelFetch(tex, ivec2(gl_FragCoord.xy), 0).a;
    gl_FragDepth = mask > 0.5 ? kMaskedDepth : kUnmaskedDepth;
}
