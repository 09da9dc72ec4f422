#version 130
// Lit heart: per-vertex ambient, diffuse and specular light in world space, with the
// viewer taken to be at the world origin.
in vec4 position;
in vec2 position_tex;
in vec3 position_normal;
in vec3 position_tangent;
in vec3 position_bitagent;
in vec3 material_ambient;
in vec3 material_diffuse;
in vec4 material_specular;

out vec4 color;
out vec2 fs_tex;

uniform mat4 model_world;
uniform mat4 world_projection;
uniform mat4 model_projection;
uniform vec3 light_pos;

void main()
{
    vec4 P = model_world * position;
    vec3 N = normalize((model_world * vec4(position_normal, 0.0)).xyz);
    vec3 L = normalize(light_pos - P.xyz);
    vec3 V = normalize(-P.xyz);
    vec3 R = reflect(-L, N);
    vec3 diffuse = max(dot(N, L), 0.0) * material_diffuse;
    vec3 specular = pow(max(dot(R, V), 0.0), material_specular.w) * material_specular.xyz;
    color = vec4(material_ambient + diffuse + specular, 1.0);
    fs_tex = position_tex;
    gl_Position = world_projection * P;
}
//~
