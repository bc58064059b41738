// Fitting the console picture into a window: the largest rectangle of the
// picture's shape, centred, in target pixels with a lower-left origin.
#pragma once

struct LetterboxRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// The console's pixels are narrower than square: 320 of them show as 291.2.
inline constexpr double kPixelAspect = 0.91;

LetterboxRect computeLetterbox(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, bool applyAspect);
