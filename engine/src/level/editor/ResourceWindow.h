#pragma once

#include <string>
#include <vector>

struct ImGuiInputTextCallbackData;

// The window "Resource Loading": edits the main resource list ("..//Resources//to_load.TXT", one path a
// line relative to "..//Resources//", lines joined by single line ends and none after the last), browses
// the resources folder with a completing path field, and lists what is loaded. Paths added while it is open
// are loaded when it closes, so they can be used at once.
//
// The list is held in memory while the window is open and every change rewrites the whole file atomically,
// so a failed write leaves the old list whole. Typed paths are normalised ("Textures/a.png" and
// "Textures//a.png" are one line) and must name a file or folder that exists under the resources folder.
class ResourceWindow
{
public:
    static ResourceWindow& Get();

    // The menu item "Resources", ticked while the window is open; choosing it opens or closes the window.
    void MenuItem();
    // The window, while it is open; its close box closes it as the menu item does.
    void Show();

    // Reads the list; false, reported, when it cannot be read (the window then shows nothing).
    bool Open();
    // Loads the paths added since Open and forgets them.
    void Close();
    bool IsOpen() const { return mbOpen; }

    // A typed path in the list's form: components joined by "//", a folder ending in "//". Empty, reported,
    // for a path that is empty, absolute, holds "\", "..", ":" or a control character, or does not name an
    // existing file or folder under the resources folder.
    std::string Normalise(const std::string& typed) const;
    // The normalised path appended as a line; false when it was refused or not written. An empty path is
    // ignored.
    bool Add(const std::string& typed);
    // Every copy of the line removed; a path added since Open is then not loaded, any other is offered for
    // putting back. False when the list could not be written (it stays as it was).
    bool Remove(const std::string& line);
    // A removed line appended again.
    bool Restore(const std::string& line);

    const std::vector<std::string>& Lines() const { return mLines; }
    const std::vector<std::string>& Saved() const { return mSaved; }
    const std::vector<std::string>& Deleted() const { return mDeleted; }

    // Tab in the path field: the first entry of the typed folder whose name contains the typed name.
    static int CompletePath(ImGuiInputTextCallbackData* data);

    std::string mFolder = "..//Resources//";
    std::string mListPath = "..//Resources//to_load.TXT";

private:
    bool Write(const std::vector<std::string>& lines);
    // The entries of mFolder + folder, in name order; re-listed only when the folder changes.
    const std::vector<std::string>& Entries(const std::string& folder);
    void DrawBrowser(const std::string& typed);
    void DrawLoaded();

    bool mbOpen = false;
    std::vector<std::string> mLines;
    std::vector<std::string> mSaved;
    std::vector<std::string> mDeleted;
    char mPath[200] = {};
    std::string mListedFolder;
    bool mbListed = false;
    std::vector<std::string> mEntries;
};
