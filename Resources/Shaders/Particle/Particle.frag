#version 330 core
// Texel tinted by the particle's colour.
// Uniforms: sampler2D ourTexture (unit 0).

in vec2 vUV;
in vec4 vColor;

uniform sampler2D ourTexture;

out vec4 FragColor;

void main()
{
    vec4 color = texture(ourTexture, vUV) * vColor;
    if (color.a < 0.01)
        discard;
    FragColor = color;
}
