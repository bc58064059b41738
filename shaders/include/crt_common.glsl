// Helpers of the CRT look.

// Brightness of a scanline at a position inside a source row (0..1):
// strongest through the middle of the row, darker toward its edges.
float scanlineWeight(float rowPosition) {
    float d = abs(rowPosition - 0.5) * 2.0;
    return mix(1.0, 0.55, d * d);
}

// Aperture-grille tint of a window pixel column.
vec3 maskTint(float column) {
    int phase = int(mod(column, 3.0));
    if (phase == 0) return vec3(1.0, 0.85, 0.85);
    if (phase == 1) return vec3(0.85, 1.0, 0.85);
    return vec3(0.85, 0.85, 1.0);
}
