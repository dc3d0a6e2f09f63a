#pragma once

#include <string>
#include <vector>

// A level on disk is several files that must change together: its level file "<root>/<name>.json" and the
// cell files under "<root>/Grids/<name>/". A new version is first written into the stage
// "<root>/.saving/<name>/", laid out as the root is. Commit then writes a mark
// "<root>/.saving/<name>.ready" listing the files that differ from the live ones (and the live files the
// version drops), and only then moves them in, one rename each. Recover, run at the next start, finishes a
// version whose mark exists and drops one without, so a program killed at any moment leaves every level as
// one whole version: the last one that was marked. Files that did not change are never touched.
namespace LevelFiles
{
// "<root>/.saving/<name>".
std::string StageFolder(const std::string& root, const std::string& name);
// Finishes or drops whatever an interrupted save left in root, then makes an empty stage for the level.
bool BeginStage(const std::string& root, const std::string& name);
// Marks the staged files that differ from the live ones, with the live files to remove (paths relative to
// root), and moves them in. False, reported, when a step failed; a write-protected live file is left alone
// and reported while the others still move in.
bool Commit(const std::string& root, const std::string& name, const std::vector<std::string>& remove = {});
// Drops a stage without moving anything in.
void Abandon(const std::string& root, const std::string& name);
// Moves in every marked stage under root and deletes the staging folder.
void Recover(const std::string& root);
// Copies the tree from over to: each level (its file and its cell files) as one version, its cells taking the
// source's set whole; every other file atomically. Files only in to stay, identical files are left as they
// are. Errors are reported and the copy goes on with the next entry.
void CopyTree(const std::string& from, const std::string& to);
} // namespace LevelFiles
