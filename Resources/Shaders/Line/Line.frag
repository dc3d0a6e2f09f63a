#version 330 core
// The line's own colour.

in vec4 vColor;

out vec4 FragColor;

void main()
{
    FragColor = vColor;
}
