// Reading the game's JSON files (scenes, clips, sounds) as outside input: a
// broken, hostile or oversized file gives one message with its line, never an
// exception, a stack overflow or a silently merged key.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace morva::json_text {

// Arrays and objects may nest this deep; a scene needs about twenty levels.
// Everything that walks a value (messages, copies) can then recurse safely.
constexpr int kMaxDepth = 256;
// Longest excerpt of a value that a message quotes, in bytes.
constexpr size_t kExcerptBytes = 48;

// Parses `text` (comments allowed) into `out`. On failure returns false and
// sets `error` to "near line N: what is wrong" (too deep, a key written twice
// in one object, a number beyond the range of numbers, a syntax error).
bool Parse(const std::string& text, nlohmann::json& out, std::string& error);

// The value as compact JSON, cut to about kExcerptBytes ("…" marks a cut).
// Cheap on any value: it stops writing once the excerpt is full.
std::string Excerpt(const nlohmann::json& value);

}  // namespace morva::json_text
