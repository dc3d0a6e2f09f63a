#version 330 core
// Glyph bitmaps are single-channel: red is the coverage, used as alpha.
// Uniforms: vec3 textColor, sampler2D ourTexture (unit 0).

in vec2 vUV;

uniform sampler2D ourTexture;
uniform vec3 textColor;

out vec4 FragColor;

void main()
{
    float coverage = texture(ourTexture, vUV).r;
    // The empty part of a glyph's box must not hide what is drawn behind it later.
    if (coverage < 0.01)
        discard;
    FragColor = vec4(textColor, coverage);
}
