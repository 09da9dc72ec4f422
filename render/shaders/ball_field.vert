#version 130
// Heart balls one at a time: each ball is an octagon that bounds the projection of its
// sphere, so the fragment stage runs only where the ball can cover pixels. The ball's
// own values (centre, blur, rotation pair, and from the pair its turn and the origin
// seen from the turning ball) come from the background shader's loop and its
// GetSphereUvs, run here once per corner with the same operations in the same order,
// and reach every fragment of the octagon unchanged.
in float corner;    // which corner of the ball's octagon, 0 to 7
in float ball;      // the ball's step in the background shader's loop, 0 for the farthest

uniform vec2 ballTurn;    // the background shader's time terms
uniform float ballRise;
uniform float viewportWidth;
uniform float viewportHeight;

flat out vec3 ball_centre;
flat out float ball_blur;
flat out vec4 ball_turn;    // the quaternion that turns the ball
flat out vec3 ball_origin;  // the camera's place in the turning ball's frame

#define NUM_HEARTS 50.0

float smooth_step(float a, float b, float v)
{
    float t = clamp((v - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// The background shader's quaternions: xyz vector part, w scalar part.
vec4 qmul(vec4 q1, vec4 q2)
{
    return vec4(q1.xyz * q2.w + q2.xyz * q1.w + cross(q1.xyz, q2.xyz),
                q1.w * q2.w - dot(q1.xyz, q2.xyz));
}

vec4 qaxis(vec3 axis, float angle)
{
    return vec4(normalize(axis) * sin(angle / 2.0), cos(angle / 2.0));
}

vec4 qinverse(vec4 q)
{
    return vec4(-q.xyz, q.w) / dot(q, q);
}

vec3 qrotate(vec4 q, vec3 p)
{
    return qmul(qmul(q, vec4(p, 0.0)), qinverse(q)).xyz;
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
    float m = 1.0;
    vec2 rot = ballTurn;
    vec2 ball_rot = vec2(0.0, 0.0);
    float n = 0.0;
    bool found = false;

    for (float i = 0.0; i < 1.0; i += 1.0 / NUM_HEARTS) {
        float x = (fract(cos(i * 536.3) * 7464.4) - 0.5) * 15.0;
        float y = (fract(ballRise + i * 7.64) - 0.5) * 15.0;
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
        ball_blur = 0.0;
        ball_turn = vec4(0.0, 0.0, 0.0, 1.0);
        ball_origin = vec3(0.0, 0.0, 0.0);
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }

    vec2 angles = ball_rot * 6.2831;
    ball_turn = qaxis(vec3(cos(angles.x), sin(angles.x), 0.0), angles.y);
    ball_origin = qrotate(ball_turn, -ball_centre) + ball_centre;

    // The sphere's outline in the background shader's screen coordinates (height 1, origin at the
    // centre) lies inside its box and inside its box turned by 45 degrees, both
    // widened by two pixels against rounding at their edges: the octagon where the two
    // meet, corners 0 to 7 counterclockwise from the bottom edge's left end.
    float margin = 2.0 / viewportHeight;
    vec2 us = TangentSpan(ball_centre.x, ball_centre.z) + vec2(-margin, margin);
    vec2 vs = TangentSpan(ball_centre.y, ball_centre.z) + vec2(-margin, margin);
    // u + v and v - u: sqrt(2) times the turned box's coordinates.
    float diagonal = sqrt(2.0);
    vec2 ps = TangentSpan(dot(ball_centre.xy, vec2(1.0, 1.0)) / diagonal, ball_centre.z) * diagonal +
              vec2(-margin, margin) * diagonal;
    vec2 ms = TangentSpan(dot(ball_centre.xy, vec2(-1.0, 1.0)) / diagonal, ball_centre.z) * diagonal +
              vec2(-margin, margin) * diagonal;
    vec2 outline[8];
    outline[0] = vec2(clamp(ps.x - vs.x, us.x, us.y), vs.x);
    outline[1] = vec2(clamp(vs.x - ms.x, us.x, us.y), vs.x);
    outline[2] = vec2(us.y, clamp(us.y + ms.x, vs.x, vs.y));
    outline[3] = vec2(us.y, clamp(ps.y - us.y, vs.x, vs.y));
    outline[4] = vec2(clamp(ps.y - vs.y, us.x, us.y), vs.y);
    outline[5] = vec2(clamp(vs.y - ms.y, us.x, us.y), vs.y);
    outline[6] = vec2(us.x, clamp(us.x + ms.y, vs.x, vs.y));
    outline[7] = vec2(us.x, clamp(ps.x - us.x, vs.x, vs.y));
    vec2 uv = outline[int(corner)];

    // uv = (pixel - viewport / 2) / viewportHeight, in clip coordinates.
    gl_Position = vec4(uv.x * 2.0 * viewportHeight / viewportWidth, uv.y * 2.0, 0.0, 1.0);
}
//~
