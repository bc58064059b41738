// The post-process path: the picture was already scaled and letterboxed into
// a window-sized target; this pass only carries it to the screen.
in vec2 v_uv;
out vec4 fragColor;

uniform sampler2D tex;

void main() {
    fragColor = vec4(texture(tex, v_uv).rgb, 1.0);
}
