#version 330 core
// The quad program for sprites whose every texel and tint is fully opaque, drawn with blending off: the
// same colour as the quad program gives them, without its test for transparent texels, which software
// rasterisers pay for on every fragment.
// Uniforms: sampler2D ourTexture (unit 0), vec4 modColor.

in vec2 vUV;
in vec4 vColor;

uniform sampler2D ourTexture;
uniform vec4 modColor;

out vec4 FragColor;

void main()
{
    FragColor = texture(ourTexture, vUV) * vColor * modColor;
}
