/*
 * Turns JSON text into a value or one error message, and quotes values briefly for such messages.
 * Parse first runs Screen over the raw text and builds the value only if Screen finds nothing, so
 * a refused text never costs a tree. Excerpt writes through ExcerptInto, which recurses along the
 * value and stops near a byte limit; Screen uses it too, to quote a repeated key.
 */
#include "engine/core/json_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace morva::json_text {

using nlohmann::json;

namespace {

size_t LineAt(const std::string& text, size_t byte) {
    size_t line = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// Drops a partial UTF-8 sequence left at the end by a cut.
void TrimToCharacter(std::string& s) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, then compares the length it
    // announces with the bytes present. For "a" E2 80, E2 needs 3 bytes but has 2, so only "a"
    // stays.
    size_t end = s.size();
    size_t lead = end;
    while (lead > 0 && (static_cast<unsigned char>(s[lead - 1]) & 0xC0) == 0x80) --lead;
    // Empty, or continuation bytes only: no lead byte to judge by, so the text stays as it is.
    if (lead == 0) return;
    unsigned char c = static_cast<unsigned char>(s[lead - 1]);
    size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (end - (lead - 1) < need) s.resize(lead - 1);
}

// One pass over the raw text, before the parser builds anything: the nesting
// depth, keys written twice in one object and numbers too large for a double,
// each with the line they are on. Syntax is left to the parser.
class Screen {
public:
    explicit Screen(const std::string& text) : text_(text) {}

    // Returns the first problem, or an empty string. In {"a":1,"a":2} the brace makes a key due,
    // "a" is stored, the comma makes a key due again and the second "a" is refused. State is not
    // reset, so a Screen serves one run.
    std::string Run() {
        const size_t n = text_.size();
        size_t i = 0;
        while (i < n) {
            char c = text_[i];
            if (c == '\n') {
                ++line_;
                ++i;
            } else if (c == '/' && i + 1 < n && text_[i + 1] == '/') {
                while (i < n && text_[i] != '\n') ++i;
            } else if (c == '/' && i + 1 < n && text_[i + 1] == '*') {
                // Comments are skipped whole, because a quote or bracket inside one would upset
                // the frames. An unclosed one leaves i at or past n, which ends the outer loop.
                i += 2;
                while (i < n && !(text_[i] == '*' && i + 1 < n && text_[i + 1] == '/')) line_ += text_[i++] == '\n';
                i += 2;
            } else if (c == '"') {
                size_t start = ++i;
                while (i < n && text_[i] != '"') {
                    // An escape takes the next byte with it, so \" does not end the string.
                    if (text_[i] == '\\') ++i;
                    else if (text_[i] == '\n') ++line_;
                    ++i;
                }
                // After an unclosed string i can lie past the end, hence the min.
                if (std::string err = String(start, std::min(i, n)); !err.empty()) return err;
                ++i;
            } else if (c == '{' || c == '[') {
                // Checked before the push: 256 open levels pass and the 257th bracket is refused.
                if (frames_.size() >= static_cast<size_t>(kMaxDepth))
                    return At("arrays and objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
                frames_.push_back({c == '{', c == '{', {}});
                ++i;
            } else if (c == '}' || c == ']') {
                // Bracket kinds are not matched and a stray closer is ignored; both are syntax
                // errors for the parser.
                if (!frames_.empty()) frames_.pop_back();
                ++i;
            } else if (c == ',') {
                if (!frames_.empty() && frames_.back().isObject) frames_.back().expectKey = true;
                ++i;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                size_t start = i;
                while (i < n && (std::isdigit(static_cast<unsigned char>(text_[i])) || text_[i] == '-' ||
                                 text_[i] == '+' || text_[i] == '.' || text_[i] == 'e' || text_[i] == 'E'))
                    ++i;
                std::string number = text_.substr(start, i - start);
                // strtod gives infinity on overflow, as for 1e999. From a malformed run such as
                // 1-2 it reads only the front, and the parser rejects the rest.
                double d = std::strtod(number.c_str(), nullptr);
                if (!std::isfinite(d)) {
                    if (number.size() > kExcerptBytes) number = number.substr(0, kExcerptBytes) + "…";
                    return At("the number " + number + " is beyond the range of numbers (about ±1.8e308)");
                }
                Value();
            } else {
                // Covers the letters of true, false and null. A colon also lands here and changes
                // nothing, so the string after it is taken as a value.
                if (std::isalpha(static_cast<unsigned char>(c))) Value();
                ++i;
            }
        }
        return {};
    }

private:
    struct Frame {
        bool isObject;
        // True after '{' and after a comma in an object, until the next token; it stays false in
        // arrays.
        bool expectKey;
        // Keys of this object alone, so {"a":{"a":1}} passes.
        std::unordered_set<std::string> keys;
    };

    std::string At(const std::string& what) const { return "near line " + std::to_string(line_) + ": " + what; }

    void Value() {
        if (!frames_.empty()) frames_.back().expectKey = false;
    }

    // A string token; in an object where a key is due it is a key and must be new there.
    std::string String(size_t start, size_t end) {
        if (frames_.empty() || !frames_.back().expectKey) return {};
        frames_.back().expectKey = false;
        std::string key = text_.substr(start, end - start);
        if (key.find('\\') != std::string::npos) {
            json decoded = json::parse("\"" + key + "\"", nullptr, false);
            if (!decoded.is_string()) return {};  // the parser reports the bad escape
            key = decoded.get<std::string>();
        }
        if (!frames_.back().keys.insert(key).second)
            return At("the key " + Excerpt(json(key)) + " is written twice in one object (keep one)");
        return {};
    }

    // Held by reference, so the text must outlive the Screen.
    const std::string& text_;
    size_t line_ = 1;
    std::vector<Frame> frames_;
};

// Writes `v` into `out` until `limit` bytes; false when it had to stop early.
bool ExcerptInto(const json& v, std::string& out, size_t limit) {
    // Tested on entry for each element and key, so a huge array costs only the few items that fit.
    // One item may still overrun the limit, which Excerpt then cuts.
    if (out.size() >= limit) return false;
    switch (v.type()) {
        case json::value_t::array: {
            out += '[';
            bool first = true;
            for (const json& item : v) {
                if (!first) out += ',';
                first = false;
                if (!ExcerptInto(item, out, limit)) return false;
            }
            out += ']';
            return true;
        }
        case json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out += ',';
                first = false;
                if (!ExcerptInto(json(it.key()), out, limit)) return false;
                out += ':';
                if (!ExcerptInto(*it, out, limit)) return false;
            }
            out += '}';
            return true;
        }
        case json::value_t::string: {
            const std::string& s = v.get_ref<const std::string&>();
            // Cut before escaping, so a very long string is never escaped in full.
            std::string head = s.substr(0, limit);
            TrimToCharacter(head);
            // The replace handler swaps invalid UTF-8 for U+FFFD; the default handler would throw.
            out += json(head).dump(-1, ' ', false, json::error_handler_t::replace);
            return head.size() == s.size();
        }
        default:
            out += v.dump(-1, ' ', false, json::error_handler_t::replace);
            return true;
    }
}

}  // namespace

bool Parse(const std::string& text, json& out, std::string& error) {
    if (std::string problem = Screen(text).Run(); !problem.empty()) {
        error = problem;
        return false;
    }
    try {
        // A throw skips the assignment, so `out` keeps its old value on failure.
        out = json::parse(text, nullptr, true, /*ignore_comments=*/true);
        return true;
    } catch (const json::parse_error& e) {
        error = "not valid JSON near line " + std::to_string(LineAt(text, e.byte)) + ": " + e.what();
    } catch (const json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
    }
    return false;
}

// For the array 0 to 99, the text up to 18 takes 47 bytes and the next comma makes 48, so 19 is
// refused and "…" follows the comma. The mark comes on top of the limit.
std::string Excerpt(const json& value) {
    std::string out;
    bool whole = ExcerptInto(value, out, kExcerptBytes);
    if (out.size() > kExcerptBytes) {
        out.resize(kExcerptBytes);
        TrimToCharacter(out);
        whole = false;
    }
    if (!whole) out += "…";
    return out;
}

}  // namespace morva::json_text
