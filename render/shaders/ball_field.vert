#version 130
// Heart balls one at a time: each ball is a quad that bounds the projection of its
// sphere, so the fragment stage runs only where the ball can cover pixels. The ball's
// own values (centre, blur, rotation pair) come from the background field's loop, run
// here once per corner with the same operations in the same order, and reach every
// fragment of the quad unchanged.
in vec2 corner;     // (-1 or 1, -1 or 1): which corner of the ball's box
in float ball;      // the ball's step in the field's loop, 0 for the farthest

uniform float iTime;
uniform float viewportWidth;
uniform float viewportHeight;

flat out vec3 ball_centre;
flat out vec2 ball_rot;
flat out float ball_blur;

#define NUM_HEARTS 50.0

float smooth_step(float a, float b, float v)
{
    float t = clamp((v - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Tangents of the angles at which the lines through the origin touch the unit circle
// around (c, depth), c across and depth along the view; depth > 1.
vec2 TangentSpan(float c, float depth)
{
    float centre = atan(c, depth);
    float half_width = asin(1.0 / length(vec2(c, depth)));
    return vec2(tan(centre - half_width), tan(centre + half_width));
}

void main()
{
    float t = -iTime * 0.3;
    float m = 1.0;
    vec2 rot = t * vec2(0.12, 0.18);
    float n = 0.0;
    bool found = false;

    for (float i = 0.0; i < 1.0; i += 1.0 / NUM_HEARTS) {
        float x = (fract(cos(i * 536.3) * 7464.4) - 0.5) * 15.0;
        float y = (fract(-t * 0.2 + i * 7.64) - 0.5) * 15.0;
        float z = mix(14.0, 2.0, i);
        float blur = mix(0.03, 0.35, smooth_step(0.0, 0.4, abs(m - i)));
        rot += fract(sin(i * vec2(536.3, 23.4)) * vec2(764.4, 987.3)) - 0.5;
        if (n == ball) {
            ball_centre = vec3(x, y, z);
            ball_rot = rot;
            ball_blur = blur;
            found = true;
        }
        n += 1.0;
    }

    if (!found) {
        // No such step: nothing to draw.
        ball_centre = vec3(0.0, 0.0, 0.0);
        ball_rot = vec2(0.0, 0.0);
        ball_blur = 0.0;
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }

    // The sphere's box in the field's screen coordinates (height 1, origin at the
    // centre), widened by two pixels against rounding at its edges.
    vec2 xs = TangentSpan(ball_centre.x, ball_centre.z);
    vec2 ys = TangentSpan(ball_centre.y, ball_centre.z);
    float margin = 2.0 / viewportHeight;
    vec2 low = vec2(xs.x, ys.x) - margin;
    vec2 high = vec2(xs.y, ys.y) + margin;
    vec2 uv = mix(low, high, corner * 0.5 + 0.5);

    // uv = (pixel - viewport / 2) / viewportHeight, in clip coordinates.
    gl_Position = vec4(uv.x * 2.0 * viewportHeight / viewportWidth, uv.y * 2.0, 0.0, 1.0);
}
//~
