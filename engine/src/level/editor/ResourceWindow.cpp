/*
 * Keeps a text list of resource paths in mLines and lets the user browse a folder to extend it. An
 * edit is made on a copy of the list, the copy is written, and only a successful write puts it in
 * place of mLines, so memory and file stay in step. Typed or clicked paths pass through Normalise
 * in Add; the paths that result also wait in mSaved until Close loads them. Show runs once a
 * frame: it draws the browser and both lists first and applies clicks on the lists after the
 * loops, because those edits replace the vectors being walked.
 */
#include "level/editor/ResourceWindow.h"

#include "level/editor/TextBuffer.h"
#include "platform/os/FileRead.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/Texture.h"
#include "serializer/AtomicWrite.h"
#include "serializer/SafeName.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <imgui.h>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// The typed text split at its last "/": the folder part keeps the slash.
void SplitTyped(const std::string& typed, std::string& folder, std::string& name)
{
    // "Textures//a.p" gives the folder "Textures//" and the name "a.p"; text without a slash is
    // all name, with an empty folder that stands for mFolder itself.
    const size_t slash = typed.rfind('/');
    folder = slash == std::string::npos ? std::string() : typed.substr(0, slash + 1);
    name = slash == std::string::npos ? typed : typed.substr(slash + 1);
}

std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error code overloads keep an unreadable folder from throwing in the middle of a frame;
    // it is reported and yields an empty list.
    fs::directory_iterator it(path, error);
    if (error)
    {
        std::cerr << "Could not list the folder " << path << ": " << error.message() << std::endl;
        return names;
    }
    // A failure partway ends the walk, and the names found so far are still returned.
    for (fs::directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            break;
        names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, so sorting is what makes the "first match" of CompletePath
    // predictable.
    std::sort(names.begin(), names.end());
    return names;
}

// Judged by the name alone, without asking the disk: "Textures" counts as a folder and "a.png" as
// a file. Normalise does ask the disk before a path enters the list.
bool IsFolderName(const std::string& name)
{
    return name.find('.') == std::string::npos;
}
} // namespace

ResourceWindow& ResourceWindow::Get()
{
    static ResourceWindow window;
    return window;
}

// Starts from the file again and drops what was pending, but leaves mDeleted alone, so lines
// removed earlier can still be restored after the window was closed and reopened.
bool ResourceWindow::Open()
{
    mSaved.clear();
    mLines.clear();
    mbListed = false;
    std::string text;
    std::string reason;
    const FileStatus status = ReadFileBytes(mListPath, text, reason);
    if (status == FileStatus::Refused)
    {
        std::cerr << "Could not open file " << mListPath << ": " << reason << std::endl;
        mbOpen = true;
        return false;
    }
    // A missing list is an empty one: the first path added creates it.
    std::istringstream in(text);
    // The carriage return of a Windows line end is dropped, or a line would not compare equal to
    // the same path in Remove. Blank lines are kept and written back.
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        mLines.push_back(line);
    }
    mbOpen = true;
    return true;
}

void ResourceWindow::Close()
{
    // A second call finds the window closed and loads nothing twice.
    if (!mbOpen)
        return;
    mbOpen = false;
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    for (const std::string& path : mSaved)
        resources.Load(nullptr, mFolder + path);
    mSaved.clear();
    mbListed = false;
    mEntries.clear();
}

std::string ResourceWindow::Normalise(const std::string& typed) const
{
    // The colon is refused on top of the general name check. The message below is printed only
    // when IsSafeName accepts the text, which leaves the colon as the cause.
    if (!CheckSafeName(typed, "resource") || typed.find(':') != std::string::npos)
    {
        if (IsSafeName(typed))
            std::cerr << "Refused resource name: \"" << typed << "\"" << std::endl;
        return std::string();
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound is inclusive so that text ending in a slash finishes with one empty part, which is
    // dropped like the empty part between doubled slashes. "Textures/./a.png" gives "Textures" and
    // "a.png", joined below as "Textures//a.png".
    while (start <= typed.size())
    {
        size_t end = typed.find('/', start);
        if (end == std::string::npos)
            end = typed.size();
        const std::string part = typed.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    if (parts.empty())
    {
        std::cerr << "Refused resource name: \"" << typed << "\"" << std::endl;
        return std::string();
    }
    std::string path;
    for (size_t i = 0; i < parts.size(); ++i)
        path += (i == 0 ? "" : "//") + parts[i];

    // Under the resources folder once links are followed, and there.
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::path(mFolder), error);
    const fs::path target = fs::weakly_canonical(fs::path(mFolder) / path, error);
    // The paths are compared component by component and the target must run through all of the
    // root's components. A plain text prefix test would let a sibling such as "Resources2" pass
    // for "Resources".
    const bool inside =
        !error && std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first == root.end();
    if (!inside)
    {
        std::cerr << "Refused resource name: \"" << typed << "\" leaves " << mFolder << std::endl;
        return std::string();
    }
    const fs::file_status status = fs::status(target, error);
    if (error || !fs::exists(status))
    {
        std::cerr << "No file or folder " << mFolder << path << std::endl;
        return std::string();
    }
    // The disk decides here, so "Textures" typed without a slash still becomes "Textures//" when
    // it is a folder.
    if (fs::is_directory(status))
        path += "//";
    return path;
}

bool ResourceWindow::Write(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\n") + lines[i];
    return WriteFileAtomic(mListPath, text);
}

bool ResourceWindow::Add(const std::string& typed)
{
    if (typed.empty())
        return false;
    const std::string path = Normalise(typed);
    if (path.empty())
        return false;
    // A path already in the list is not looked for, so adding it again makes a second line.
    std::vector<std::string> lines = mLines;
    lines.push_back(path);
    if (!Write(lines))
        return false;
    mLines = std::move(lines);
    mSaved.push_back(path);
    return true;
}

bool ResourceWindow::Remove(const std::string& line)
{
    std::vector<std::string> lines = mLines;
    std::erase(lines, line);
    // An unchanged size means the line was not there, and the file is not rewritten for nothing.
    if (lines.size() == mLines.size() || !Write(lines))
        return false;
    mLines = std::move(lines);
    // A path still waiting in mSaved only loses its pending load. The search in mDeleted keeps one
    // entry for a line that is removed, added again, kept over a reopening and then removed once
    // more.
    if (std::find(mSaved.begin(), mSaved.end(), line) != mSaved.end())
        std::erase(mSaved, line);
    else if (std::find(mDeleted.begin(), mDeleted.end(), line) == mDeleted.end())
        mDeleted.push_back(line);
    return true;
}

bool ResourceWindow::Restore(const std::string& line)
{
    std::vector<std::string> lines = mLines;
    // The line goes to the end, not to its old place, and it does not enter mSaved, so Close will
    // not load it.
    lines.push_back(line);
    if (!Write(lines))
        return false;
    mLines = std::move(lines);
    std::erase(mDeleted, line);
    return true;
}

const std::vector<std::string>& ResourceWindow::Entries(const std::string& folder)
{
    // This is asked for on each drawn frame, so the last listing is reused, even an empty one from
    // a folder that failed. mbListed is needed because the empty folder name is a valid request.
    // Files that appear on disk meanwhile show up after a change of folder or a reopening. The
    // returned reference is overwritten by the next call for a different folder.
    if (!mbListed || folder != mListedFolder)
    {
        mListedFolder = folder;
        mbListed = true;
        mEntries.clear();
        // A typed folder that would leave the resources folder is not listed.
        if (folder.empty() || IsSafeName(folder))
            mEntries = ListFolder(mFolder + folder);
    }
    return mEntries;
}

int ResourceWindow::CompletePath(ImGuiInputTextCallbackData* data)
{
    ResourceWindow& window = Get();
    std::string folder;
    std::string name;
    SplitTyped(std::string(data->Buf, static_cast<size_t>(data->BufTextLen)), folder, name);
    for (const std::string& entry : window.Entries(folder))
    {
        // An empty name is contained in any entry, so Tab right after "Textures//" takes the first
        // one.
        if (entry.find(name) == std::string::npos)
            continue;
        std::string completion = folder + entry + (IsFolderName(entry) ? "//" : "");
        // BufSize counts the terminator: a buffer of 200 takes at most 199 characters. A longer
        // completion leaves the typed text as it was.
        if (completion.size() >= static_cast<size_t>(data->BufSize))
            break;
        // The edit goes through the callback's own methods, which keep ImGui's text length and
        // cursor right; writing to Buf directly would not.
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, completion.c_str());
        break;
    }
    return 0;
}

void ResourceWindow::MenuItem()
{
    if (ImGui::MenuItem("Resources", nullptr, mbOpen))
    {
        if (mbOpen)
            Close();
        else
            Open();
    }
}

void ResourceWindow::DrawBrowser(const std::string& typed)
{
    std::string folder;
    std::string name;
    SplitTyped(typed, folder, name);
    const std::vector<std::string>& entries = Entries(folder);
    // The loop stops at the click, so the entries after it are not drawn in that frame. Choosing a
    // folder puts it in the path field and the next frame lists its contents; choosing a file adds
    // it and empties the field, which keeps its text if Add fails.
    std::string clicked;
    for (const std::string& entry : entries)
        if (entry.find(name) != std::string::npos && ImGui::Selectable(entry.c_str()))
        {
            clicked = entry;
            break;
        }
    if (clicked.empty())
        return;
    const std::string path = folder + clicked;
    if (IsFolderName(clicked))
        FillBuffer(mPath, path + "//");
    else if (Add(path))
        mPath[0] = '\0';
}

void ResourceWindow::DrawLoaded()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Loaded Resources: ");
    ImGui::Separator();
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    if (ImGui::TreeNode("Textures"))
    {
        for (const auto& [path, resource] : resources.mResources[ActualResourceManager::KIND_TEXTURE])
        {
            ImGui::TextUnformatted(path.c_str());
            // The map holds base pointers, so a resource that is not a texture handle gives null
            // here and is shown without a preview.
            const auto* handle = dynamic_cast<const TResource<Texture>*>(resource);
            const Texture* texture = handle != nullptr ? handle->Get() : nullptr;
            // IsItemHovered asks about the item drawn last, so nothing may be drawn between the
            // path text and this test.
            if (texture != nullptr && texture->mId != 0 && ImGui::IsItemHovered())
            {
                ImGui::BeginTooltip();
                ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->mId)),
                             ImVec2(80.0f, 80.0f), ImVec2(0, 0), ImVec2(1, 1), ImVec4(1, 1, 1, 1),
                             ImVec4(1, 1, 1, 0.5f));
                ImGui::EndTooltip();
            }
        }
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("Animations"))
    {
        for (const auto& [path, resource] : resources.mResources[ActualResourceManager::KIND_ANIM])
            ImGui::TextUnformatted(path.c_str());
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("Sounds"))
    {
        for (const auto& [path, resource] : resources.mResources[ActualResourceManager::KIND_SOUND])
            ImGui::TextUnformatted(path.c_str());
        ImGui::TreePop();
    }
}

void ResourceWindow::Show()
{
    if (!mbOpen)
        return;
    // The close box clears this local flag instead of mbOpen. Close returns at once when mbOpen is
    // false, so clearing that directly would skip the loading of added paths.
    bool open = true;
    ImGui::SetNextWindowPos(ImVec2(770.0f, 30.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(430.0f, 450.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Resource Loading", &open))
    {
        ImGui::TextUnformatted(mFolder.c_str());
        ImGui::SameLine();
        const bool entered = ImGui::InputText(
            "##path", mPath, sizeof(mPath),
            ImGuiInputTextFlags_CallbackCompletion | ImGuiInputTextFlags_EnterReturnsTrue, &CompletePath);
        ImGui::Separator();
        // Copied before DrawBrowser runs, since a click there can change mPath.
        const std::string typed = BufferText(mPath);
        DrawBrowser(typed);
        // Return adds what names a file or a folder; an empty field adds nothing.
        if (entered && !typed.empty() && (typed.find('.') != std::string::npos || typed.back() == '/') &&
            Add(typed))
            mPath[0] = '\0';

        ImGui::NewLine();
        ImGui::Separator();
        ImGui::Columns(2, "lists");
        ImGui::TextUnformatted("Saved Resources (To be loaded): ");
        ImGui::NextColumn();
        ImGui::TextUnformatted("Deleted this session: ");
        ImGui::NextColumn();
        ImGui::Separator();
        std::string removed;
        if (mLines.empty())
            ImGui::TextUnformatted("-empty-");
        for (size_t i = 0; i < mLines.size() && removed.empty(); ++i)
        {
            // The same path can be listed twice, and ImGui tells items apart by label, so the
            // index is made part of the identity.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(mLines[i].c_str()))
                removed = mLines[i];
            ImGui::PopID();
        }
        ImGui::NextColumn();
        std::string restored;
        for (size_t i = 0; i < mDeleted.size() && restored.empty(); ++i)
        {
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(mDeleted[i].c_str()))
                restored = mDeleted[i];
            ImGui::PopID();
        }
        ImGui::Columns(1);
        // Applied only now because Remove and Restore replace the vectors the loops above were
        // reading.
        if (!removed.empty())
            Remove(removed);
        if (!restored.empty())
            Restore(restored);
        DrawLoaded();
    }
    // End must be called even when Begin returned false for a collapsed window.
    ImGui::End();
    if (!open)
    {
        std::cerr << "File Closed" << std::endl;
        Close();
    }
}
