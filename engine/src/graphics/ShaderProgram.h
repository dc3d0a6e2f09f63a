#pragma once

#include <list>
#include <string>
#include <vector>

struct Color;
struct Mat4;

// A linked OpenGL program built from every ".vert" and ".frag" file of one folder. Needs a current context.
//
// A program whose folder was missing or whose stages failed keeps mId -1. Draw code asks IsValid() (or takes
// the result of Use()) and skips its draw, so a broken program never reaches OpenGL.
class ShaderProgram
{
public:
    // The OpenGL program object, or -1 when linking failed.
    int mId = -1;
    // Stage objects compiled from the folder, in listing order.
    std::list<unsigned int> mStages;

    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    // Frees the record only; OpenGL objects go with Delete(), called while the context is still current.
    ~ShaderProgram();

    // Compiles every file of the folder into mStages. The folder names end in a separator ("..//x//").
    void LoadDirectory(const std::string& folder);
    // Deletes the stages and the program object; safe to call twice.
    void Delete();

    bool IsValid() const { return mId != -1; }
    // Makes the program current and returns true; an invalid program is reported once and not bound.
    bool Use();
    // Makes no program current.
    static void UseNone();

    // Uniform uploads to this program, which must be current. Each name's location is looked up once, and a
    // value equal to the one last uploaded is not sent again (uniforms keep their values in the program, and
    // only these calls set them); unknown names and invalid programs change nothing.
    void SetMatrix(const char* name, const Mat4& matrix) const; // uploaded transposed: Mat4 is row-major
    void SetInt(const char* name, int value) const;
    void SetFloat(const char* name, float value) const;
    void SetVec3(const char* name, float x, float y, float z) const;
    void SetColor(const char* name, const Color& color) const;

    // The folder the program was built from, for messages.
    const std::string& Folder() const { return mFolder; }

private:
    friend bool CreateShaderProgram(ShaderProgram** out, const std::string& folder);
    // A uniform by name: its location and the value last uploaded to it (count floats' worth of bytes).
    struct Uniform
    {
        std::string mName;
        int mLocation = -1;
        unsigned mCount = 0;
        float mValue[16] = {};
    };
    // The uniform's record, made on first use; null for an invalid program.
    Uniform* Find(const char* name) const;
    // True when the value differs from the one last uploaded (and records it): the upload is then due.
    bool Changed(const char* name, const void* value, unsigned floats, int& location) const;

    std::string mFolder;
    bool mbReportedInvalid = false;
    // A file of the folder did not compile; the program then counts as failed even if the rest links.
    bool mbStageFailed = false;
    mutable std::vector<Uniform> mUniforms;
    // The program Use made current last; uploads are only remembered for the current program.
    static const ShaderProgram* sCurrent;
};

// Paths of the folder's entries (folder + name), sorted by name; false when the folder cannot be listed.
bool ListShaderFolder(const std::string& folder, std::vector<std::string>& paths);

// Builds a program from a folder into *out (also when it fails) and returns whether it linked.
bool CreateShaderProgram(ShaderProgram** out, const std::string& folder);
