#version 110
// Background rectangle: passes the texture coordinate on and places the corners with
// the combined model-view-projection matrix; the picture itself is made per pixel.
attribute vec4 position;
attribute vec2 position_tex;
attribute vec3 position_normal;

varying vec2 fs_tex;

uniform mat4 model_world;
uniform mat4 world_projection;
uniform mat4 model_projection;

void main()
{
    fs_tex = position_tex;
    gl_Position = model_projection * position;
}
//~
