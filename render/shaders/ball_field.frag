#version 130
// One heart ball over its quad: the colour and coverage that the background field's
// loop gives this ball at this pixel. The program puts this text after the field's own
// (resource 136, its main renamed), so HeartBall and everything it calls are the
// field's. Blending with source alpha and one minus source alpha, in a floating-point
// target cleared to zero, then accumulates the balls as the field's loop does.
flat in vec3 ball_centre;
flat in vec2 ball_rot;
flat in float ball_blur;

void main()
{
    vec2 uv = (gl_FragCoord.xy - 0.5 * vec2(viewportWidth, viewportHeight)) / viewportHeight;
    vec3 rd = normalize(vec3(uv.x, uv.y, 1.0));
    gl_FragColor = HeartBall(rd, ball_centre, ball_rot, ball_blur);
}
//~
