#version 110
// Background: a field of floating, turning, translucent heart balls, ray-traced per
// pixel from a camera at the origin looking down +z. Each ball is a unit sphere with a
// heart drawn on its surface; the front heart is seen over the back one through the
// ball. The output alpha is the accumulated heart coverage. The scene's time arrives as
// the two terms that move the balls, each already reduced by its period: the turn
// (-0.036 t, -0.054 t) to within half of 2 pi / 6.2831, and the rise, the phase of
// 0.06 t. A float of seconds would lose the frames' steps within days.
uniform vec2 ballTurn;
uniform float ballRise;
uniform float viewportWidth;
uniform float viewportHeight;

varying vec2 fs_tex;

#define HEARTCOL vec3(1.0, 0.1, 0.1)
#define NUM_HEARTS 50.0
#define LIGHT_DIR vec3(0.5, -0.5, -0.5)

// Hermite step that also runs downhill when a > b.
float smooth_step(float a, float b, float v)
{
    float t = clamp((v - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

float sat(float x)
{
    return clamp(x, 0.0, 1.0);
}

// Smooth maximum of a and b over a blend width k.
float smax(float a, float b, float k)
{
    float h = sat(0.5 + 0.5 * (b - a) / k);
    return mix(a, b, h) + k * h * (1.0 - h);
}

// Quaternions: xyz vector part, w scalar part.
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

// Near and far hit distances of the ray from the origin along rd with the unit sphere
// around c; (-1, -1) when it misses.
vec2 RaySphere(vec3 rd, vec3 c)
{
    float l = dot(rd, c);
    float det = l * l - dot(c, c) + 1.0;
    if (det < 0.0) return vec2(-1.0, -1.0);
    float r = sqrt(det);
    return vec2(l - r, l + r);
}

// Surface coordinates of the near and far hits in the ball's turning frame, with the
// outward normal at the front and the inward normal at the back.
void GetSphereUvs(vec2 i, vec2 rot, vec3 c, vec3 rd,
                  out vec2 uv1, out vec2 uv2, out vec3 nf, out vec3 nb)
{
    rot *= 6.2831;
    vec4 q = qaxis(vec3(cos(rot.x), sin(rot.x), 0.0), rot.y);
    vec3 o = qrotate(q, -c) + c;
    vec3 d = qrotate(q, rd);

    vec3 p1 = rd * i.x;
    vec3 p = o + d * i.x - c;
    uv1 = vec2(atan(p.x, p.z), p.y);
    nf = p1 - c;

    vec3 p2 = rd * i.y;
    p = o + d * i.y - c;
    uv2 = vec2(atan(p.x, p.z), p.y);
    nb = c - p2;
}

// Heart mask on the sphere's surface; b is the width of its soft edge.
float Heart(vec2 uv, float b)
{
    uv.x *= 0.5;
    float shape = smax(sqrt(abs(uv.x)), b, 0.3 * b) * 0.5;
    uv.y -= shape * (1.0 - b);
    return smooth_step(b, -b, length(uv) - 0.5);
}

vec4 HeartBall(vec3 rd, vec3 c, vec2 rot, float blur)
{
    vec2 d = RaySphere(rd, c);
    if (d.x <= 0.0) return vec4(0.0, 0.0, 0.0, 0.0);

    vec2 uv1;
    vec2 uv2;
    vec3 nf;
    vec3 nb;
    GetSphereUvs(d, rot, c, rd, uv1, uv2, nf, nb);

    // The ball's rim fades by the distance of the ray from the centre.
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

    // Focus at the near end of the field.
    float m = 1.0;

    vec2 rot = ballTurn;
    vec4 col = vec4(0.0, 0.0, 0.0, 0.0);

    // The farthest heart first, so that nearer ones cover it.
    for (float i = 0.0; i < 1.0; i += 1.0 / NUM_HEARTS) {
        float x = (fract(cos(i * 536.3) * 7464.4) - 0.5) * 15.0;
        float y = (fract(ballRise + i * 7.64) - 0.5) * 15.0;
        float z = mix(14.0, 2.0, i);
        float blur = mix(0.03, 0.35, smooth_step(0.0, 0.4, abs(m - i)));
        rot += fract(sin(i * vec2(536.3, 23.4)) * vec2(764.4, 987.3)) - 0.5;

        vec4 heart = HeartBall(rd, vec3(x, y, z), rot, blur);
        col = mix(col, heart, heart.a);
    }

    gl_FragColor = col;
}
//~
// The first version, kept for reference: the focus swept through the field with time
// and the balls were lit from the front only.
//
// void main()
// {
//     vec2 uv = (gl_FragCoord.xy - 0.5 * vec2(viewportWidth, viewportHeight)) / viewportHeight;
//     float t = -iTime * 0.3;
//     vec3 rd = normalize(vec3(uv.x, uv.y, 1.0));
//     float m = sin(iTime * 0.1) * 0.5 + 0.5;
//     vec2 rot = t * vec2(0.12, 0.18);
//     vec4 col = vec4(0.0);
//     for (float i = 0.0; i < 1.0; i += 1.0 / NUM_HEARTS) {
//         float x = (fract(cos(i * 536.3) * 7464.4) - 0.5) * 15.0;
//         float y = (fract(-t * 0.2 + i * 7.64) - 0.5) * 15.0;
//         float z = mix(14.0, 2.0, i);
//         float blur = mix(0.03, 0.35, smooth_step(0.0, 0.4, abs(m - i)));
//         rot += fract(sin(i * vec2(536.3, 23.4)) * vec2(764.4, 987.3)) - 0.5;
//         vec4 heart = HeartBall(rd, vec3(x, y, z), rot, blur);
//         heart.rgb = HEARTCOL * heart.a;
//         col = mix(col, heart, heart.a);
//     }
//     gl_FragColor = col;
// }
