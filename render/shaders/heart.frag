#version 130
// Gouraud shading: the interpolated vertex colour as it is.
in vec4 color;
in vec2 fs_tex;
uniform sampler2D s;

void main()
{
    gl_FragColor = color;
}
//~
