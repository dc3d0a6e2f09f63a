#pragma once

#include <string>

enum class ShaderStage
{
    None,
    Vertex,
    Fragment
};

// ".vert" anywhere in the path makes a vertex stage, else ".frag" anywhere a fragment stage: "x.vert.bak"
// is a vertex shader, "notes.txt" no stage.
ShaderStage StageFromPath(const std::string& path);

// One stage of a program, built from one file of a shader folder. Needs a current OpenGL context.
struct Shader
{
    // The OpenGL shader object, or -1 when the stage failed (no type, empty or unreadable file, compile
    // error).
    int mId = -1;
    std::string mSource;
    std::string mPath;

    // Compiles the file as the stage StageFromPath names; a path naming none yields no stage.
    explicit Shader(const std::string& path);
    // The file was read and handed to OpenGL, which rejected it.
    bool mbCompileFailed = false;

    // Stores the path and reads the whole file into mSource (empty when it cannot be read).
    void ReadFile(const std::string& path);
};
