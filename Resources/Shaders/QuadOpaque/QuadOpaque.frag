#version 330 core
// The quad program for sprites with a fully opaque texture and a white tint, drawn with blending off: the
// texel is the colour the quad program would give them, without its tint and its test for transparent
// texels, which software rasterisers pay for on every fragment.
// Uniforms: sampler2D ourTexture (unit 0).

in vec2 vUV;

uniform sampler2D ourTexture;

out vec4 FragColor;

void main()
{
    FragColor = texture(ourTexture, vUV);
}
