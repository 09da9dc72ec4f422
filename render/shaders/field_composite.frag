#version 130
// The accumulated heart balls, one texel a pixel, drawn with the background rectangle
// as the first thing after the clear and with blending off: it writes what blending the
// accumulated colour by its alpha over the clear colour, transparent black, gives, which
// is what the per-pixel background leaves there. The texture is as large as the
// viewport.
uniform sampler2D accumulated;

void main()
{
    vec4 balls = texelFetch(accumulated, ivec2(gl_FragCoord.xy), 0);
    gl_FragColor = vec4(balls.rgb * balls.a, balls.a * balls.a);
}
//~
