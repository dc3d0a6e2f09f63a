#version 330 core
// The quad program's vertex stage (Quad/Quad.vert) for opaque, untinted sprites: no colour to pass on.
// Attributes (Vertex, 36 bytes): 0 vec3 position, 1 vec2 uv, 2 vec4 colour (unused).
// Uniforms: mat4 mtxWorldToView (camera), mat4 mtxModel (object; its z translation is the draw depth).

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
