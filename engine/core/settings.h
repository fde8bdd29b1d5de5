// The player's saved choices (difficulty, the day reached, sound on or off):
// whole numbers under string keys, kept in one text file in the data folder and
// saved the moment a script changes one, so a crash or a killed app loses nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace morva {

// Persistent map of case-sensitive string keys to int32, as the game stores its choices.
//
// The file is `<dataDir>/settings.txt`: a `morva-settings 1` header line, then
// one `key=value` line per key, sorted by key. In keys, `\\`, `\=`, `\n` and
// `\r` stand for a backslash, an equals sign, a line feed and a carriage return.
// Every change is saved by writing `settings.txt.tmp-<process id>`, flushing
// it to the disk and renaming it over the old file, so the old file survives a
// crash at any point and two games on one folder never share a temp file (one
// left by a process that died is removed at the next save). When settings.txt
// is a symbolic link, the file it leads to is read and replaced, and the link
// stays. A file with unreadable lines is copied to `settings.txt.bad-<n>` (a new
// number for each incident) before it is rewritten; a file that is not a
// settings file at all is moved aside to `settings.txt.corrupt-<n>`. A store is
// used from one thread at a time.
class SettingsStore {
public:
    // Opens the store file in dataDir and reads it at once; the folder and file are made on the first write.
    explicit SettingsStore(std::filesystem::path dataDir);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Value for key; 0 when never written.
    int32_t GetInt(std::string_view key) const;
    // Sets the value and saves the file at once; returns false (with one warning) when saving failed.
    // The value is set in memory either way. Setting a saved key to its current value writes nothing.
    bool SetInt(std::string_view key, int32_t value);
    // True when the key has been written (even with the value 0).
    bool HasKey(std::string_view key) const;
    // The store file, `<dataDir>/settings.txt`.
    const std::filesystem::path& path() const { return path_; }
    // Number of times the file was actually written (tests use it to see skipped writes).
    int writeCount() const { return writeCount_; }
    // Test hook: a write stops after the temp file is complete and before the rename, and fails.
    void SetFailBeforeRenameForTesting(bool fail) { failBeforeRename_ = fail; }

    // The data folder of the app whose folder name is `folder` (see AppDescription): explicitDir if not
    // empty, else $MORVA_DATA_DIR, else $XDG_DATA_HOME/<folder> (an absolute XDG_DATA_HOME only), else
    // $HOME/.local/share/<folder>, else ./<folder>-data. Empty variables count as unset; an empty folder
    // name counts as "app".
    static std::filesystem::path ResolveDataDir(const std::filesystem::path& explicitDir, std::string_view folder);
    // The process-wide store the scripts use; opened on the described app's data folder when first asked for.
    static SettingsStore& Global();
    // Replaces the global store with one on dataDir (runner start-up, tests); earlier references dangle.
    static void OpenGlobal(std::filesystem::path dataDir);

private:
    // What must happen to the file found at start-up before it may be overwritten.
    enum class SetAside { Nothing, CopyToBad, MoveToCorrupt };

    struct SetAsideResult {
        bool done = false;
        std::filesystem::path keptAs;  // where the start-up file now is (empty if it vanished)
        std::string error;             // why it could not be kept aside
    };

    // Reads the file found at start-up, reporting and setting aside what it cannot use.
    void Load();
    // Writes the whole store to the file; on failure logs one warning and returns false.
    bool Save();
    // Keeps the start-up file out of harm's way before anything overwrites it.
    SetAsideResult FinishSetAside();
    std::string Serialize() const;

    std::filesystem::path dataDir_;
    std::filesystem::path path_;
    std::map<std::string, int32_t, std::less<>> values_;
    // True while memory holds changes the file lacks (a failed save).
    bool unsaved_ = false;
    SetAside setAside_ = SetAside::Nothing;
    // The original bytes of a file with unreadable lines, until its .bad copy is made.
    std::string badOriginal_;
    int writeCount_ = 0;
    bool failBeforeRename_ = false;
};

// The saved value of a game setting; 0 when never set.
int32_t GetSetting(std::string_view key);
// Sets a game setting and saves it at once (a failed save is logged, the value still holds).
void SetSetting(std::string_view key, int32_t value);

}  // namespace morva
