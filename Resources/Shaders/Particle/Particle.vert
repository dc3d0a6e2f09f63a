#version 330 core
// Instanced particles: the unit quad scaled and placed per instance.
// Attributes per vertex (QuadVertex, 16 bytes): 0 vec2 corner (+-0.5), 1 vec2 uv.
// Attributes per instance (ParticleInstance, 36 bytes, divisor 1): 2 vec3 position x, y and depth source
//           (owner y plus offsets), 3 vec2 scale, 4 vec4 colour.
// Uniforms: mat4 mtxWorldToView, float highest (RenderManager's mMaxHeight), sampler2D ourTexture (unit 0;
//           left at its default).

layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec3 aInstancePosition;
layout(location = 3) in vec2 aInstanceScale;
layout(location = 4) in vec4 aInstanceColor;

uniform mat4 mtxWorldToView;
uniform float highest;

out vec2 vUV;
out vec4 vColor;

void main()
{
    vUV = aUV;
    vColor = aInstanceColor;
    vec2 world = aInstancePosition.xy + aCorner * aInstanceScale;
    vec4 position = mtxWorldToView * vec4(world, 0.0, 1.0);
    // The same depth rule as sprites: height over (highest + 10).
    position.z = aInstancePosition.z / (highest + 10.0) * position.w;
    gl_Position = position;
}
