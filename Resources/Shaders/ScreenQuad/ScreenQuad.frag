#version 330 core
// Copies the texture, alpha included; the composite runs with blending off.
// Uniforms: sampler2D ourTexture (unit 0).

in vec2 vUV;

uniform sampler2D ourTexture;

out vec4 FragColor;

void main()
{
    FragColor = texture(ourTexture, vUV);
}
