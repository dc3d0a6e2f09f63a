#version 330 core
// The quad program's vertex stage (Quad/Quad.vert), for opaque sprites.
// Attributes (Vertex, 36 bytes): 0 vec3 position, 1 vec2 uv, 2 vec4 colour.
// Uniforms: mat4 mtxWorldToView (camera), mat4 mtxModel (object; its z translation is the draw depth),
//           sampler2D ourTexture (unit 0), vec4 modColor (tint, already darkened by the shadow factor).

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;

uniform mat4 mtxWorldToView;
uniform mat4 mtxModel;

out vec2 vUV;
out vec4 vColor;

void main()
{
    vUV = aUV;
    vColor = aColor;
    gl_Position = mtxWorldToView * mtxModel * vec4(aPosition, 1.0);
}
