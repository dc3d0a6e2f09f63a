#pragma once

#include <string>

// A level on disk is two things that must change together: its level file "<root>/<name>.json" and its cell
// folder "<root>/Grids/<cells>/" (cells is the level's name too, except for a save under another name). A
// new version is first written whole into the staging folder "<root>/.saving/<name>/", then a mark
// "<root>/.saving/<name>.ready" says it is complete, and only then is it moved in by renames. Recover, run at
// the next start, finishes a version that has its mark and drops one that has not, so a program killed at
// any moment leaves every level as one whole version: the last one that was marked.
namespace LevelFiles
{
// "<root>/.saving/<name>": the stage of a new version. Its level file is "level.json", its cells lie under
// "Grids/<cells>/" as they do under the root.
std::string StageFolder(const std::string& root, const std::string& name);
// Finishes or drops whatever an interrupted save left in root, then makes an empty stage for the level.
bool BeginStage(const std::string& root, const std::string& name);
// Files of the live cell folder that the stage does not hold (cells that were never loaded, so never
// rewritten) join the stage, so moving it in loses none. Temporaries of cut-short writes are left behind.
bool KeepUnwrittenCells(const std::string& root, const std::string& name, const std::string& cells);
// Marks the stage complete and moves it in. False, reported, when a step failed; a level file that is
// write-protected is left alone and reported, while the cells still move in.
bool Commit(const std::string& root, const std::string& name, const std::string& cells);
// Drops a stage without moving anything in.
void Abandon(const std::string& root, const std::string& name);
// Moves in every marked stage under root and deletes the staging folder.
void Recover(const std::string& root);
// Copies the tree from over to: each level (its file and its cell folder) as one version through a stage,
// every other file atomically. Files only in to stay, except the cells of a copied level, which take the
// source's version whole. Errors are reported and the copy goes on with the next entry.
void CopyTree(const std::string& from, const std::string& to);
} // namespace LevelFiles
