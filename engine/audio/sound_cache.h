// Synthesised sounds kept on disk between runs, so a fresh start of the game
// reads each sound's samples instead of rendering them again. One file per
// description, named by a hash of it, in the data folder's "sounds" folder:
// it holds the description itself, so a file made from any other description
// (or by another format) is never used; a damaged one is made again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace morva::SoundCache {

// Where the files are kept; empty (the default) keeps none.
void SetFolder(std::filesystem::path folder);
// The file kept for a description's exact text (empty when there is no folder).
std::filesystem::path FileFor(const std::string& description);
// The samples kept for `description`, or false (with a warning when the file is damaged).
bool Read(const std::string& description, std::vector<int16_t>& samples);
// Keeps `samples` for `description`: written aside and renamed over the old file.
void Write(const std::string& description, const std::vector<int16_t>& samples);

}  // namespace morva::SoundCache
