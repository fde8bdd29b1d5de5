// Whole-file reads and crash-safe writes for what the game keeps on disk (settings, caches).
//
//   std::string error;
//   if (!WriteFileAtomically(folder / "x.navmesh", bytes, error)) Log::WarnOnce("cache: " + error);
//
// A write goes to `<file>.tmp-<process id>` beside the file, is synced to the disk and then
// renamed over the file, so a crash leaves either the old file or the new one, never half of
// one, and two processes on one data folder never write into the same temp file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morva {

// Reads the whole file; false (with the reason) when it is not a readable regular file.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

// Writes bytes to path (replacing a file there, never following a link there) and syncs them.
bool WriteFileToDisk(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Writes bytes to a new file `<base>-<n>` with the first free n: an earlier copy is never replaced.
bool WriteNumberedCopy(const std::filesystem::path& base, std::string_view bytes, std::filesystem::path& written,
                       std::string& error);

// `file` with `suffix` appended to its last part.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

// This process's temp file for writing `file`.
std::filesystem::path TempFileOf(const std::filesystem::path& file);

// Removes temp files of `file` left by processes that no longer run (a crash between write and rename).
void RemoveStaleTempFiles(const std::filesystem::path& file);

// Makes a rename inside folder survive a power cut. Best effort: the rename has already happened.
void SyncFolder(const std::filesystem::path& folder);

// Makes the file's folder, writes bytes aside, syncs and renames them over `file`; false (with
// the reason, naming the file) when any step fails, and no temp file is left behind then.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace morva
