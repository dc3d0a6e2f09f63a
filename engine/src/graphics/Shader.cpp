#include "Shader.h"

#include "platform/os/FileRead.h"

#include <GL/glew.h>
#include <iostream>

ShaderStage StageFromPath(const std::string& path)
{
    if (path.find(".vert") != std::string::npos)
        return ShaderStage::Vertex;
    if (path.find(".frag") != std::string::npos)
        return ShaderStage::Fragment;
    return ShaderStage::None;
}

Shader::Shader(const std::string& path)
{
    mPath = path;
    const ShaderStage stage = StageFromPath(path);
    if (stage == ShaderStage::None)
        return;
    const GLenum type = stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;

    ReadFile(path);
    if (mSource.empty())
        return;

    const GLuint id = glCreateShader(type);
    const char* text = mSource.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);
    GLint ok = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        std::cerr << "Error loading Shader: " << path << std::endl;
        mbCompileFailed = true;
        // A failed stage is never attached, so its object is released at once.
        glDeleteShader(id);
        return;
    }
    mId = static_cast<int>(id);
}

void Shader::ReadFile(const std::string& path)
{
    mPath = path;
    mSource.clear();
    // A folder or a FIFO in place of the file counts as an empty source, reported with its path.
    std::string text;
    if (ReadFileOrReport(path, text))
        mSource = std::move(text);
}
