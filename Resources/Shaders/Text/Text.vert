#version 330 core
// One glyph quad of a text line.
// Attributes: 0 vec4 (x, y, u, v), 16 bytes per vertex.
// Uniforms: mat4 mtxWorldToView, mat4 mtxModel (its z translation is 0), float mZValue (the draw depth),
//           vec3 textColor, sampler2D ourTexture (the glyph on unit 0; left at its default).

layout(location = 0) in vec4 aVertex;

uniform mat4 mtxWorldToView;
uniform mat4 mtxModel;
uniform float mZValue;

out vec2 vUV;

void main()
{
    vUV = aVertex.zw;
    vec4 position = mtxWorldToView * mtxModel * vec4(aVertex.xy, 0.0, 1.0);
    position.z = mZValue * position.w;
    gl_Position = position;
}
