/*
 * Finds the largest centred rectangle of the source's shape that fits the target, with the two
 * leftover bars split evenly on each side.
 */
#include "Letterbox.h"

#include <algorithm>

LetterboxRect computeLetterbox(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, bool applyAspect) {
    // A minimised window has no room for a picture (and would divide by zero).
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return {};
    const float tw = float(targetWidth), th = float(targetHeight), sh = float(sourceHeight);
    const float w = applyAspect ? float(double(sourceWidth) * kPixelAspect) : float(sourceWidth);
    // Example: 320x240 with aspect gives w 291.2; in 960x720 s is min(3, 3.297) = 3, rx 1.099 and
    // ry 1, so the width is 873.6 and x is 43.2.
    const float s = std::min(th / sh, tw / w);
    const float rx = tw / (w * s);
    const float ry = th / (sh * s);
    LetterboxRect r;
    if (rx > ry) {
        r.width = (ry / rx) * tw;
        r.height = th;
        r.x = tw * (1.0f - ry / rx) * 0.5f;
        r.y = 0;
    } else {
        r.width = tw;
        r.height = (rx / ry) * th;
        r.x = 0;
        r.y = th * (1.0f - rx / ry) * 0.5f;
    }
    return r;
}
