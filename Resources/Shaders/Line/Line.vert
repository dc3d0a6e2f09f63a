#version 330 core
// Debug lines in world coordinates.
// Attributes (Vertex, 36 bytes): 0 vec3 position, 1 vec2 uv (unused), 2 vec4 colour.
// Uniforms: mat4 mtxWorldToView.

layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;

uniform mat4 mtxWorldToView;

out vec4 vColor;

void main()
{
    vColor = aColor;
    gl_Position = mtxWorldToView * vec4(aPosition, 1.0);
}
