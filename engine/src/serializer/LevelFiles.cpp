#include "serializer/LevelFiles.h"

#include "serializer/AtomicWrite.h"
#include "serializer/JsonRead.h"
#include "serializer/SafeName.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const char* const kStaging = ".saving";
const char* const kMarkExtension = ".ready";

fs::path StagingRoot(const std::string& root)
{
    return fs::path(root) / kStaging;
}

fs::path MarkPath(const std::string& root, const std::string& name)
{
    return StagingRoot(root) / (name + kMarkExtension);
}

void Report(const std::string& what, const std::error_code& error)
{
    std::cerr << what << ": " << error.message() << std::endl;
}

// A target that exists but is write-protected is the user's choice to keep (as WriteFileAtomic does).
bool IsProtected(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0;
}

// Copies beside the target, then renames over it, so a copy cut short never leaves a truncated file.
void CopyFileAtomic(const fs::path& from, const fs::path& to)
{
    if (IsProtected(to.string()))
    {
        std::cerr << "Could not write " << to.string() << ": " << std::strerror(EACCES) << std::endl;
        return;
    }
    fs::create_directories(to.parent_path());
    const fs::path temp = to.string() + ".tmp" + std::to_string(getpid());
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing);
    std::error_code error;
    fs::rename(temp, to, error);
    if (error)
    {
        fs::remove(temp, error);
        throw fs::filesystem_error("Could not replace", to, error);
    }
}

// Files and folders alike; temporaries of cut-short writes are not carried over.
void CopyPlain(const fs::path& from, const fs::path& to)
{
    if (!fs::is_directory(from))
    {
        if (fs::is_regular_file(from) && !IsAtomicWriteTemporary(from.filename().string()))
            CopyFileAtomic(from, to);
        return;
    }
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from))
    {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(target);
        else if (entry.is_regular_file() && !IsAtomicWriteTemporary(entry.path().filename().string()))
            CopyFileAtomic(entry.path(), target);
    }
}

bool WriteMark(const std::string& root, const std::string& name, const std::string& cells)
{
    nlohmann::json mark = nlohmann::json::object();
    mark["level"] = name;
    mark["cells"] = cells;
    return WriteJsonAtomic(MarkPath(root, name).string(), mark);
}

// Idempotent: each step looks at what is on disk, so running it again after a cut finishes the move.
bool Apply(const std::string& root, const std::string& name, const std::string& cells)
{
    const fs::path stage = LevelFiles::StageFolder(root, name);
    const fs::path staged = stage / "Grids" / cells;
    const fs::path live = fs::path(root) / "Grids" / cells;
    const fs::path old = stage / "old";
    std::error_code error;
    bool ok = true;
    if (!cells.empty() && fs::is_directory(staged, error))
    {
        if (fs::exists(live, error))
        {
            fs::remove_all(old, error);
            fs::rename(live, old, error);
            if (error)
            {
                Report("Could not move " + live.string(), error);
                return false;
            }
        }
        fs::create_directories(live.parent_path(), error);
        fs::rename(staged, live, error);
        if (error)
        {
            Report("Could not move " + staged.string() + " to " + live.string(), error);
            return false;
        }
    }
    const fs::path stagedLevel = stage / "level.json";
    const std::string target = root + "/" + name + ".json";
    if (fs::exists(stagedLevel, error))
    {
        if (IsProtected(target))
        {
            std::cerr << "Could not write " << target << ": " << std::strerror(EACCES) << std::endl;
            ok = false;
        }
        else
        {
            fs::create_directories(fs::path(target).parent_path(), error);
            fs::rename(stagedLevel, target, error);
            if (error)
            {
                std::cerr << "Could not write " << target << ": " << error.message() << std::endl;
                ok = false;
            }
        }
    }
    fs::remove(MarkPath(root, name), error);
    fs::remove_all(stage, error);
    // Gone when nothing else is staged.
    fs::remove(StagingRoot(root), error);
    return ok;
}

void CopyLevel(const std::string& from, const std::string& to, const std::string& level)
{
    if (!LevelFiles::BeginStage(to, level))
        return;
    const fs::path stage = LevelFiles::StageFolder(to, level);
    fs::copy_file(fs::path(from) / (level + ".json"), stage / "level.json",
                  fs::copy_options::overwrite_existing);
    const fs::path cells = fs::path(from) / "Grids" / level;
    if (fs::is_directory(cells))
        CopyPlain(cells, stage / "Grids" / level);
    LevelFiles::Commit(to, level, level);
}
} // namespace

namespace LevelFiles
{
std::string StageFolder(const std::string& root, const std::string& name)
{
    return (StagingRoot(root) / name).string();
}

bool BeginStage(const std::string& root, const std::string& name)
{
    Recover(root);
    std::error_code error;
    const fs::path stage = StageFolder(root, name);
    fs::create_directories(stage, error);
    if (error)
    {
        Report("Could not make " + stage.string(), error);
        return false;
    }
    return true;
}

bool KeepUnwrittenCells(const std::string& root, const std::string& name, const std::string& cells)
{
    const fs::path live = fs::path(root) / "Grids" / cells;
    std::error_code error;
    if (cells.empty() || !fs::is_directory(live, error))
        return true;
    const fs::path staged = fs::path(StageFolder(root, name)) / "Grids" / cells;
    for (fs::recursive_directory_iterator it(live, error), end; !error && it != end; it.increment(error))
    {
        if (!it->is_regular_file() || IsAtomicWriteTemporary(it->path().filename().string()))
            continue;
        const fs::path target = staged / fs::relative(it->path(), live);
        std::error_code step;
        if (fs::exists(target, step))
            continue;
        fs::create_directories(target.parent_path(), step);
        // Live files are only ever replaced by renames, so the stage may share them.
        fs::create_hard_link(it->path(), target, step);
        if (step)
        {
            step.clear();
            fs::copy_file(it->path(), target, step);
        }
        if (step)
        {
            Report("Could not keep " + it->path().string(), step);
            return false;
        }
    }
    if (error)
    {
        Report("Could not read " + live.string(), error);
        return false;
    }
    return true;
}

bool Commit(const std::string& root, const std::string& name, const std::string& cells)
{
    if (!WriteMark(root, name, cells))
    {
        Abandon(root, name);
        return false;
    }
    return Apply(root, name, cells);
}

void Abandon(const std::string& root, const std::string& name)
{
    std::error_code error;
    fs::remove_all(StageFolder(root, name), error);
    fs::remove(StagingRoot(root), error);
}

void Recover(const std::string& root)
{
    const fs::path staging = StagingRoot(root);
    std::error_code error;
    if (!fs::exists(staging, error))
        return;
    std::vector<fs::path> marks;
    for (fs::recursive_directory_iterator it(staging, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == kMarkExtension)
            marks.push_back(it->path());
    for (const fs::path& path : marks)
    {
        std::ifstream file(path);
        nlohmann::json mark;
        std::string name;
        std::string cells;
        if (!file || !ReadRecord(path.string(),
                                 [&]
                                 {
                                     mark = nlohmann::json::parse(file);
                                     name = Member(mark, "level").get<std::string>();
                                     cells = Member(mark, "cells").get<std::string>();
                                 }))
            continue;
        if (IsSafeName(name) && (cells.empty() || IsSafeName(cells)))
            Apply(root, name, cells);
    }
    fs::remove_all(staging, error);
}

void CopyTree(const std::string& from, const std::string& to)
{
    std::error_code error;
    if (!fs::is_directory(from, error))
    {
        std::cerr << "Could not copy " << from << " to " << to << ": "
                  << (error ? error.message() : std::string("No such folder")) << std::endl;
        return;
    }
    Recover(to);
    fs::create_directories(to, error);
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    if (error)
        std::cerr << "Could not copy " << from << " to " << to << ": " << error.message() << std::endl;
    const fs::path source(from);
    for (const fs::directory_entry& entry : entries)
    {
        const std::string name = entry.path().filename().string();
        if (name == kStaging)
            continue;
        try
        {
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                CopyLevel(from, to, entry.path().stem().string());
            else if (name == "Grids" && entry.is_directory())
            {
                // The cells of a level went with its file; cell folders without a level file are copied as
                // they are.
                for (const fs::directory_entry& cells : fs::directory_iterator(entry.path()))
                    if (!fs::is_regular_file(source / (cells.path().filename().string() + ".json")))
                        CopyPlain(cells.path(), fs::path(to) / "Grids" / cells.path().filename());
            }
            else
                CopyPlain(entry.path(), fs::path(to) / name);
        }
        catch (const fs::filesystem_error& failure)
        {
            std::cerr << "Could not copy " << from << " to " << to << ": " << failure.what() << std::endl;
        }
    }
}
} // namespace LevelFiles
