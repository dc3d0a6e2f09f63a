/*
 * Builds an OpenGL program from a folder of shader files and keeps repeated uniform values from
 * being sent again. CreateShaderProgram makes the program object, has LoadDirectory compile the
 * sorted files into mStages, links them and sets mId to -1 on failure, the mark the other methods
 * test. Callers then bind it with Use and set uniforms; the setters go through Changed, which
 * compares with the copy held in the record from Find. sCurrent is shared by all programs and
 * decides whether that copy counts, so a direct glUseProgram call elsewhere would put it out of
 * step.
 */
#include "ShaderProgram.h"

#include "GLCheck.h"
#include "Shader.h"
#include "math/Color.h"
#include "math/Mat4.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

bool ListShaderFolder(const std::string& folder, std::vector<std::string>& paths)
{
    namespace fs = std::filesystem;
    // Cleared before the folder is opened, so a failed call hands back an empty list.
    paths.clear();
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return false;

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it)
        names.push_back(entry.path().filename().string());
    // Listing order is up to the file system; sorting keeps the stage order the same on every machine.
    std::sort(names.begin(), names.end());

    // A separator is added only where one is missing: "shaders" and "a.vert" give
    // "shaders/a.vert", while "shaders/" is used as it stands.
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
        prefix += '/';
    for (const std::string& name : names)
        paths.push_back(prefix + name);
    return true;
}

void ShaderProgram::LoadDirectory(const std::string& folder)
{
    std::vector<std::string> paths;
    if (!ListShaderFolder(folder, paths))
    {
        std::cerr << "Unable to locate directory. No shader"
                  << " has been loaded nor shader program created" << std::endl;
        return;
    }
    for (const std::string& path : paths)
    {
        std::cerr << path << std::endl;
        Shader stage(path);
        // A file of no stage type, or with no source, has id -1 without mbCompileFailed, so it is
        // skipped and does not by itself fail the program. A compile error sets the flag, which
        // stays set for the rest of the folder.
        if (stage.mId != -1)
            mStages.push_back(static_cast<unsigned int>(stage.mId));
        mbStageFailed = mbStageFailed || stage.mbCompileFailed;
    }
}

void ShaderProgram::Delete()
{
    while (!mStages.empty())
    {
        glDeleteShader(mStages.back());
        mStages.pop_back();
    }
    if (mId != -1)
        glDeleteProgram(static_cast<GLuint>(mId));
    mId = -1;
    // Locations and remembered values belong to the deleted program object and mean nothing for
    // another one.
    mUniforms.clear();
    if (sCurrent == this)
        sCurrent = nullptr;
}

// When this returns false, the program bound before stays bound and sCurrent is unchanged, so the
// caller must skip its draw or it would run with the wrong shader.
bool ShaderProgram::Use()
{
    if (mId == -1)
    {
        if (!mbReportedInvalid)
            std::cerr << "Shader program of " << mFolder << " is not built; its draws are skipped"
                      << std::endl;
        mbReportedInvalid = true;
        return false;
    }
    glUseProgram(static_cast<GLuint>(mId));
    sCurrent = this;
    return true;
}

void ShaderProgram::UseNone()
{
    glUseProgram(0);
    sCurrent = nullptr;
}

const ShaderProgram* ShaderProgram::sCurrent = nullptr;

ShaderProgram::~ShaderProgram()
{
    // Without this, a later program allocated at the same address would pass for the current one.
    if (sCurrent == this)
        sCurrent = nullptr;
}

// A linear search by name. A location of -1 is recorded too, so an unknown name costs one OpenGL
// lookup. The pointer goes into mUniforms and is valid only until the next new name, which may
// move the vector's storage.
ShaderProgram::Uniform* ShaderProgram::Find(const char* name) const
{
    if (mId == -1)
        return nullptr;
    for (Uniform& uniform : mUniforms)
        if (uniform.mName == name)
            return &uniform;
    Uniform& added = mUniforms.emplace_back();
    added.mName = name;
    added.mLocation = glGetUniformLocation(static_cast<GLuint>(mId), name);
    return &added;
}

// location is written only when the uniform exists, and value must point to that many floats, 16
// at most, the size of mValue.
bool ShaderProgram::Changed(const char* name, const void* value, unsigned floats, int& location) const
{
    Uniform* uniform = Find(name);
    if (uniform == nullptr || uniform->mLocation == -1)
        return false;
    location = uniform->mLocation;
    const std::size_t bytes = floats * sizeof(float);
    // Called while another program is current, the upload lands there: nothing is known of this one's value.
    if (sCurrent != this)
    {
        // A zero count matches no real upload, so the next call made while this program is current
        // is sent whatever its value.
        uniform->mCount = 0;
        return true;
    }
    // The comparison is by bytes: 0.0 and -0.0 count as different, which costs one extra upload at
    // most.
    if (uniform->mCount == floats && std::memcmp(uniform->mValue, value, bytes) == 0)
        return false;
    uniform->mCount = floats;
    std::memcpy(uniform->mValue, value, bytes);
    return true;
}

void ShaderProgram::SetMatrix(const char* name, const Mat4& matrix) const
{
    int location = -1;
    if (Changed(name, matrix.m, 16, location))
        glUniformMatrix4fv(location, 1, GL_TRUE, matrix.m);
}

void ShaderProgram::SetInt(const char* name, int value) const
{
    static_assert(sizeof(int) == sizeof(float), "an int is kept in one float's bytes");
    int location = -1;
    if (Changed(name, &value, 1, location))
        glUniform1i(location, value);
}

void ShaderProgram::SetFloat(const char* name, float value) const
{
    int location = -1;
    if (Changed(name, &value, 1, location))
        glUniform1f(location, value);
}

void ShaderProgram::SetVec3(const char* name, float x, float y, float z) const
{
    const float v[3] = {x, y, z};
    int location = -1;
    if (Changed(name, v, 3, location))
        glUniform3f(location, x, y, z);
}

void ShaderProgram::SetColor(const char* name, const Color& color) const
{
    const float v[4] = {color.r, color.g, color.b, color.a};
    int location = -1;
    if (Changed(name, v, 4, location))
        glUniform4f(location, color.r, color.g, color.b, color.a);
}

// The caller owns *out even when false is returned, and must call Delete before deleting it, since
// the destructor frees no OpenGL objects.
bool CreateShaderProgram(ShaderProgram** out, const std::string& folder)
{
    ShaderProgram* program = new ShaderProgram();
    program->mFolder = folder;
    const GLuint id = glCreateProgram();
    program->mId = static_cast<int>(id);

    program->LoadDirectory(folder);
    for (unsigned int stage : program->mStages)
        glAttachShader(id, stage);
    glLinkProgram(id);

    GLint linked = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    // Some drivers link a program without stages, and any driver links one whose broken stage was left out.
    if (linked != GL_TRUE || program->mStages.empty() || program->mbStageFailed)
    {
        // The folder names the files, the driver's first line says why (a stage cut short lacks its main).
        std::string reason;
        // A program can link and still be rejected here; its message then ends after the folder
        // name, with no reason.
        if (linked != GL_TRUE)
        {
            char log[512] = {};
            glGetProgramInfoLog(id, sizeof(log), nullptr, log);
            reason = log;
            reason = reason.substr(0, reason.find('\n'));
        }
        std::cerr << "Error linking Shader Program " << folder << (reason.empty() ? "" : ": ") << reason
                  << std::endl;
        program->mId = -1;
    }
    // Uses the local id because mId may already be -1. The stages are detached but stay in mStages
    // until Delete releases them.
    for (unsigned int stage : program->mStages)
        glDetachShader(id, stage);
    // A program that did not link is never used, so its object goes at once.
    if (program->mId == -1)
        glDeleteProgram(id);
    CheckGLError(__FILE__, __LINE__);

    const bool valid = program->IsValid();
    if (out != nullptr)
        *out = program;
    else
    {
        // With no one to take the program, it is only a build test: valid was read above, because
        // Delete resets mId.
        program->Delete();
        delete program;
    }
    return valid;
}
