// How video memory's mask bit (bit 15 of a pixel, alpha in the render
// target) is mirrored into the depth buffer so that the depth test can keep
// masked pixels from being drawn over.
//
//   depth 0.0            the pixel's mask bit is set
//   kUnmaskedDepth       unmasked, written by a fill or before this frame
//   above that           unmasked, written by this frame's primitive number
//                        n at depth (n + 2) x kDepthUnit (the vertex depth):
//                        later primitives lie deeper
//
// With mask checking on, a fragment is tested with GL_LESS against what is
// stored: a fragment that sets the mask bit writes 0.0 and one that leaves
// it clear writes (1 - vertex depth) x kDepthUnit; both lie below every
// unmasked value and above 0.0, so they pass exactly where the mask bit is
// clear. With mask checking off the depth test passes everything (GL_ALWAYS)
// except in the blended half of a two-part draw (psx.frag), where GL_GREATER
// keeps a primitive off pixels a later primitive of the same draw covered.
//
// The mirror is rebuilt from the mask bits at the start of every frame and
// after a video-memory copy (vram_mask.frag).

const float kDepthUnit = 1.0 / 16777216.0;
const float kUnmaskedDepth = kDepthUnit;
const float kMaskedDepth = 0.0;
