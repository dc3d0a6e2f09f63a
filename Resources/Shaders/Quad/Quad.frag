#version 330 core
// Texel times vertex colour times modColor. The vertex colour carries a skeleton's slot colours and is white
// for the shared sprite quad; modColor.a is the blending factor of a sprite's second texture.
// Uniforms: sampler2D ourTexture (unit 0), vec4 modColor.

in vec2 vUV;
in vec4 vColor;

uniform sampler2D ourTexture;
uniform vec4 modColor;

out vec4 FragColor;

void main()
{
    vec4 color = texture(ourTexture, vUV) * vColor * modColor;
    // Transparent texels must leave depth and the outline stencil untouched.
    if (color.a < 0.01)
        discard;
    FragColor = color;
}
