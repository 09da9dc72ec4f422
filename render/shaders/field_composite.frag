#version 110
// The accumulated heart balls, one texel a pixel, drawn with the background rectangle
// so that they blend over the clear colour as the field drawn in one pass would. The
// texture is as large as the viewport and sampled at texel centres, nearest.
uniform float viewportWidth;
uniform float viewportHeight;
uniform sampler2D field;

void main()
{
    gl_FragColor = texture2D(field, gl_FragCoord.xy / vec2(viewportWidth, viewportHeight));
}
//~
