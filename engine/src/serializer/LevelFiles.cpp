/*
 * Saves a level's several files as one set and copies whole level folders the same way. New files
 * are first written to a stage folder under the root; Commit then writes a mark listing what to
 * move and delete, and Apply carries that out. A cut before the mark leaves the old level in
 * place, and a cut after it is finished by the next Recover. Callers go through BeginStage, write
 * into StageFolder, then call Commit or Abandon. CopyTree uses the same steps for each level and
 * plain file copies for the rest.
 */
#include "serializer/LevelFiles.h"

#include "serializer/AtomicWrite.h"
#include "serializer/JsonRead.h"
#include "serializer/SafeName.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Lies inside the root so that moving a staged file to its target is a rename within one folder
// tree and not a copy.
const char* const kStaging = ".saving";
const char* const kMarkExtension = ".ready";

fs::path StagingRoot(const std::string& root)
{
    return fs::path(root) / kStaging;
}

fs::path MarkPath(const std::string& root, const std::string& name)
{
    // The mark sits beside the stage folder, not in it: level "Cave" has the stage ".saving/Cave"
    // and the mark ".saving/Cave.ready". FilesUnder(stage) therefore does not list it.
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

bool ReadAll(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool SameContent(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // A missing file never counts as the same. Its size comes back as the largest uintmax_t, which
    // differs from the other file's real size; when both are missing the sizes match, but the
    // error is still set.
    if (fs::file_size(a, error) != fs::file_size(b, error) || error)
        return false;
    std::string left;
    std::string right;
    return ReadAll(a, left) && ReadAll(b, right) && left == right;
}

// The regular files under a folder, relative to it, temporaries of cut-short writes left out.
std::set<std::string> FilesUnder(const fs::path& folder)
{
    std::set<std::string> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        // Kept apart from the loop's error, so that one entry whose type cannot be read does not
        // end the walk.
        std::error_code kind;
        if (it->is_regular_file(kind))
        {
            if (!IsAtomicWriteTemporary(it->path().filename().string()))
                files.insert(fs::relative(it->path(), folder).generic_string());
        }
        else if (it->is_directory(kind))
        {
            // A folder in the place of a record is reported as the reader would, and not walked.
            if (it->path().extension() == ".json")
            {
                std::cerr << it->path().string() << ": not a regular file (a folder)" << std::endl;
                it.disable_recursion_pending();
            }
        }
        else
            // A FIFO or a device would block or fail a copy.
            std::cerr << "Skipped " << it->path().string() << ": neither a regular file nor a folder" << std::endl;
    }
    return files;
}

// Copies beside the target, then renames over it, so a copy cut short never leaves a truncated file.
void CopyFileAtomic(const fs::path& from, const fs::path& to)
{
    // An identical target is not touched, so it keeps its modification time.
    if (fs::exists(to) && SameContent(from, to))
        return;
    // Reported without throwing, so the caller's loop goes on with its other files.
    if (IsProtected(to.string()))
    {
        std::cerr << "Could not write " << to.string() << ": " << std::strerror(EACCES) << std::endl;
        return;
    }
    fs::create_directories(to.parent_path());
    // The same name pattern as WriteFileAtomic, so IsAtomicWriteTemporary recognises a leftover
    // and FilesUnder skips it.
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

// Files and folders alike.
void CopyPlain(const fs::path& from, const fs::path& to)
{
    if (!fs::is_directory(from))
    {
        if (fs::is_regular_file(from))
        {
            if (!IsAtomicWriteTemporary(from.filename().string()))
                CopyFileAtomic(from, to);
        }
        else if (fs::exists(from))
            std::cerr << "Skipped " << from.string() << ": neither a regular file nor a folder" << std::endl;
        return;
    }
    fs::create_directories(to);
    for (const std::string& file : FilesUnder(from))
        CopyFileAtomic(from / file, to / file);
}

// Idempotent: each step looks at what is on disk, so running it again after a cut finishes the move.
bool Apply(const std::string& root, const std::string& name, const std::vector<std::string>& write,
           const std::vector<std::string>& remove)
{
    const fs::path stage = LevelFiles::StageFolder(root, name);
    std::error_code error;
    bool ok = true;
    for (const std::string& file : write)
    {
        const fs::path staged = stage / file;
        // Not an error: an earlier run that was cut short has already moved this file.
        if (!fs::exists(staged, error))
            continue;
        const std::string target = (fs::path(root) / file).string();
        // One target that cannot be replaced does not stop the others; the result only tells the
        // caller that the set is incomplete.
        if (IsProtected(target))
        {
            std::cerr << "Could not write " << target << ": " << std::strerror(EACCES) << std::endl;
            ok = false;
            continue;
        }
        // Its error needs no check of its own, because the rename below fails when the folder is
        // missing.
        fs::create_directories(fs::path(target).parent_path(), error);
        fs::rename(staged, target, error);
        if (error)
        {
            std::cerr << "Could not write " << target << ": " << error.message() << std::endl;
            ok = false;
        }
    }
    // Removing a file that is already gone does nothing, which keeps a second run harmless.
    for (const std::string& file : remove)
        fs::remove(fs::path(root) / file, error);
    // Removed only after every move and deletion was tried. From here on a leftover stage has no
    // mark, and Recover just deletes it.
    fs::remove(MarkPath(root, name), error);
    fs::remove_all(stage, error);
    // Gone when nothing else is staged.
    fs::remove(StagingRoot(root), error);
    return ok;
}

bool SafeList(const std::vector<std::string>& files)
{
    // One unsafe name rejects the whole list; an empty list passes.
    for (const std::string& file : files)
        if (!IsSafeName(file))
            return false;
    return true;
}

// Compares first and stages only the differences, so the level file and its cells reach the target
// in one commit. Copy errors are thrown to CopyTree; the unmarked stage they leave is cleared by
// the next Recover.
void CopyLevel(const std::string& from, const std::string& to, const std::string& level)
{
    const fs::path source(from);
    const fs::path target(to);
    const std::string cells = "Grids/" + level + "/";
    std::set<std::string> files = {level + ".json"};
    for (const std::string& file : FilesUnder(source / "Grids" / level))
        files.insert(cells + file);
    std::vector<std::string> changed;
    for (const std::string& file : files)
        if (!fs::exists(target / file) || !SameContent(source / file, target / file))
            changed.push_back(file);
    // The source's cells are the level's whole set: cells only in the target belong to another version.
    std::vector<std::string> remove;
    // With cells a.json in the source and a.json and b.json in the target, b.json is removed. A
    // source without a cells folder removes nothing.
    if (fs::is_directory(source / "Grids" / level))
        for (const std::string& file : FilesUnder(target / "Grids" / level))
            if (files.count(cells + file) == 0)
                remove.push_back(cells + file);
    // Returns before staging, so copying an unchanged level writes nothing.
    if (changed.empty() && remove.empty())
        return;
    if (!LevelFiles::BeginStage(to, level))
        return;
    const fs::path stage = LevelFiles::StageFolder(to, level);
    for (const std::string& file : changed)
    {
        fs::create_directories((stage / file).parent_path());
        fs::copy_file(source / file, stage / file, fs::copy_options::overwrite_existing);
    }
    LevelFiles::Commit(to, level, remove);
}
} // namespace

namespace LevelFiles
{
std::string StageFolder(const std::string& root, const std::string& name)
{
    // The stage mirrors the root: a file meant for "Grids/Cave/a.json" is written to
    // ".saving/Cave/Grids/Cave/a.json".
    return (StagingRoot(root) / name).string();
}

bool BeginStage(const std::string& root, const std::string& name)
{
    // Finishes marked saves and then deletes everything else in the staging folder, any other
    // level's open stage included. A root can therefore have only one stage open at a time.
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

bool Commit(const std::string& root, const std::string& name, const std::vector<std::string>& remove)
{
    const fs::path stage = StageFolder(root, name);
    std::vector<std::string> write;
    for (const std::string& file : FilesUnder(stage))
    {
        std::error_code error;
        // Unchanged files leave the stage here, so the mark lists only real changes and their
        // targets are not rewritten.
        if (SameContent(stage / file, fs::path(root) / file))
            fs::remove(stage / file, error);
        else
            write.push_back(file);
    }
    if (write.empty() && remove.empty())
    {
        Abandon(root, name);
        return true;
    }
    nlohmann::json mark = nlohmann::json::object();
    mark["level"] = name;
    mark["write"] = write;
    mark["remove"] = remove;
    // The point of no return: until the mark is in place the old files are untouched and the save
    // can still be dropped; afterwards it is carried through, by Apply now or by Recover later.
    if (!WriteJsonAtomic(MarkPath(root, name).string(), mark))
    {
        Abandon(root, name);
        return false;
    }
    return Apply(root, name, write, remove);
}

void Abandon(const std::string& root, const std::string& name)
{
    std::error_code error;
    fs::remove_all(StageFolder(root, name), error);
    // Fails quietly while something else is still in the folder, since remove does not delete a
    // folder with content.
    fs::remove(StagingRoot(root), error);
}

void Recover(const std::string& root)
{
    const fs::path staging = StagingRoot(root);
    std::error_code error;
    if (!fs::exists(staging, error))
        return;
    // Collected before any is applied, because Apply deletes marks and folders inside the tree
    // being walked. A half-written mark is not picked up: "Cave.ready.tmp12" has the extension
    // ".tmp12".
    std::vector<fs::path> marks;
    for (fs::recursive_directory_iterator it(staging, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == kMarkExtension)
            marks.push_back(it->path());
    for (const fs::path& path : marks)
    {
        std::ifstream file(path);
        std::string name;
        std::vector<std::string> write;
        std::vector<std::string> remove;
        if (!file || !ReadRecord(path.string(),
                                 [&]
                                 {
                                     // A parse error or a missing member throws inside ReadRecord,
                                     // so the mark is reported and skipped before anything is
                                     // applied.
                                     const nlohmann::json mark = nlohmann::json::parse(file);
                                     name = Member(mark, "level").get<std::string>();
                                     write = Member(mark, "write").get<std::vector<std::string>>();
                                     remove = Member(mark, "remove").get<std::vector<std::string>>();
                                 }))
            continue;
        // The mark is the program's own, but a path read from disk must stay inside the root all the same.
        if (IsSafeName(name) && SafeList(write) && SafeList(remove))
            Apply(root, name, write, remove);
    }
    // What is left was never committed or had a mark that could not be used.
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
    // Must come before the copying: CopyLevel compares with the target's files before BeginStage
    // recovers, and would otherwise compare with a half-moved level.
    Recover(to);
    fs::create_directories(to, error);
    // The listing is complete before the first copy, so files created by the copying cannot appear
    // in it.
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    if (error)
        std::cerr << "Could not copy " << from << " to " << to << ": " << error.message() << std::endl;
    const fs::path source(from);
    for (const fs::directory_entry& entry : entries)
    {
        const std::string name = entry.path().filename().string();
        // The source's own staged saves are not carried over.
        if (name == kStaging)
            continue;
        // Caught per entry, so a level or folder that fails is reported and the remaining ones are
        // still copied.
        try
        {
            // "Cave.json" is copied as level "Cave", together with the cells in "Grids/Cave".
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
