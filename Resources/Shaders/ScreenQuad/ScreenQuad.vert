#version 330 core
// Draws a framebuffer's colour texture over the whole viewport (the quad of half size 1 is already in
// normalised device coordinates).
// Attributes (Vertex, 36 bytes): 0 vec3 position, 1 vec2 uv, 2 vec4 colour (unused).
// Uniforms: sampler2D ourTexture (unit 0; left at its default).

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;

out vec2 vUV;

void main()
{
    vUV = aUV;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
