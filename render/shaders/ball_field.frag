#version 130
// One heart ball over its octagon: the colour and coverage that the background shader's
// loop gives this ball at this pixel. The program puts this text after the background
// shader's own (resource 136, its main renamed), so everything its HeartBall calls is
// the background shader's; what HeartBall and GetSphereUvs compute from the ball alone
// (its turn and the origin in the turning frame) arrives from the vertex stage. Blending
// with source alpha and one minus source alpha, in a floating-point target cleared to
// zero, then accumulates the balls as the background shader's loop does.
flat in vec3 ball_centre;
flat in float ball_blur;
flat in vec4 ball_turn;
flat in vec3 ball_origin;

// The background shader's HeartBall, with GetSphereUvs written out for a known turn q and origin o.
vec4 TurnedHeartBall(vec3 rd, vec3 c, vec4 q, vec3 o, float blur)
{
    vec2 i = RaySphere(rd, c);
    if (i.x <= 0.0) return vec4(0.0, 0.0, 0.0, 0.0);

    vec3 d = qrotate(q, rd);

    vec3 p1 = rd * i.x;
    vec3 p = o + d * i.x - c;
    vec2 uv1 = vec2(atan(p.x, p.z), p.y);
    vec3 nf = p1 - c;

    vec3 p2 = rd * i.y;
    p = o + d * i.y - c;
    vec2 uv2 = vec2(atan(p.x, p.z), p.y);
    vec3 nb = c - p2;

    float sd = length(cross(c, rd));
    float edge = smooth_step(1.0, mix(1.0, 0.1, blur), sd);

    float backMask = Heart(uv2, blur) * edge;
    float frontMask = Heart(uv1, blur) * edge;
    float frontLight = sat(dot(LIGHT_DIR, nf) * 0.8 + 0.2);
    float backLight = sat(dot(LIGHT_DIR, nb) * 0.8 + 0.2) * 0.9;

    return mix(vec4(backLight * HEARTCOL, backMask),
               vec4(frontLight * HEARTCOL, frontMask), frontMask);
}

void main()
{
    vec2 uv = (gl_FragCoord.xy - 0.5 * vec2(viewportWidth, viewportHeight)) / viewportHeight;
    vec3 rd = normalize(vec3(uv.x, uv.y, 1.0));
    gl_FragColor = TurnedHeartBall(rd, ball_centre, ball_turn, ball_origin, ball_blur);
}
//~
