#version 330 core
// A flat, half-transparent silhouette of the object's shape, so it reads through whatever covers it.
// Uniforms: sampler2D ourTexture (unit 0), vec4 modColor (only its alpha is used).

in vec2 vUV;

uniform sampler2D ourTexture;
uniform vec4 modColor;

out vec4 FragColor;

const vec3 kSilhouette = vec3(1.0, 0.95, 0.8);

void main()
{
    float alpha = texture(ourTexture, vUV).a * modColor.a;
    if (alpha < 0.01)
        discard;
    FragColor = vec4(kSilhouette, 0.5 * alpha);
}
