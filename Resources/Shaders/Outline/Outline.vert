#version 330 core
// Outline pass: an outlined object drawn again where something in front of it wrote the stencil.
// Attributes (Vertex, 36 bytes): 0 vec3 position, 1 vec2 uv, 2 vec4 colour (unused).
// Uniforms: mat4 mtxWorldToView, mat4 mtxModel, sampler2D ourTexture (unit 0), vec4 modColor.

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;

uniform mat4 mtxWorldToView;
uniform mat4 mtxModel;

out vec2 vUV;

void main()
{
    vUV = aUV;
    gl_Position = mtxWorldToView * mtxModel * vec4(aPosition, 1.0);
}
