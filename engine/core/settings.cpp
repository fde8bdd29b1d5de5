#include "engine/core/settings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/core/app_description.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace morva {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "morva-settings 1";

// The file behind `path`: itself, or where a symbolic link there leads, so that
// saving writes through the link instead of replacing it with a plain file.
fs::path FollowLinks(const fs::path& path) {
    fs::path current = path;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec))) return current;
        fs::path next = fs::read_symlink(current, ec);
        if (ec) return current;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current;  // a loop of links: reading it fails and it is set aside like any unreadable file
}

std::string EscapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '=': out += "\\="; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
    return out;
}

// Parses one `key=value` line; false when the key has a bad escape, there is no
// unescaped '=', or the value is not a whole int32 in decimal.
bool ParseLine(std::string_view line, std::string& key, int32_t& value) {
    key.clear();
    size_t i = 0;
    for (; i < line.size() && line[i] != '='; ++i) {
        if (line[i] != '\\') {
            key += line[i];
            continue;
        }
        if (++i == line.size()) return false;
        switch (line[i]) {
            case '\\': key += '\\'; break;
            case '=': key += '='; break;
            case 'n': key += '\n'; break;
            case 'r': key += '\r'; break;
            default: return false;
        }
    }
    if (i == line.size()) return false;
    std::string_view digits = line.substr(i + 1);
    const char* end = digits.data() + digits.size();
    auto [stop, err] = std::from_chars(digits.data(), end, value);
    return err == std::errc() && stop == end;
}

// Cuts the next line off text (without its line break; a Windows-style "\r\n" is accepted too).
std::string_view NextLine(std::string_view& text) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::mutex& GlobalMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<SettingsStore>& GlobalStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

SettingsStore::SettingsStore(fs::path dataDir) : dataDir_(std::move(dataDir)), path_(dataDir_ / "settings.txt") {
    Load();
}

int32_t SettingsStore::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SettingsStore::SetInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value && !unsaved_) return true;
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    unsaved_ = !Save();
    return !unsaved_;
}

void SettingsStore::Load() {
    std::error_code ec;
    // A link to a file not made yet is a first run too: the first save makes the file it names.
    if (fs::symlink_status(FollowLinks(path_), ec).type() == fs::file_type::not_found) return;  // first run: defaults

    std::string bytes;
    std::string problem;
    bool readable = ReadWholeFile(path_, bytes, problem);
    std::string_view rest = bytes;
    if (readable && NextLine(rest) != kHeader) {
        problem = "it does not start with the line '" + std::string(kHeader) + "'";
        readable = false;
    }
    if (!readable) {
        setAside_ = SetAside::MoveToCorrupt;
        SetAsideResult aside = FinishSetAside();
        std::string message = "settings: " + path_.string() + " is not a usable settings file (" + problem + "); ";
        if (aside.done)
            message += "moved it to " + aside.keptAs.string() + " and started on default settings";
        else
            message += "could not move it aside (" + aside.error +
                       "), so settings will not be saved over it; started on default settings";
        Log::Warn(message);
        return;
    }

    int skipped = 0;
    std::string key;
    while (!rest.empty()) {
        std::string_view line = NextLine(rest);
        if (line.empty()) continue;  // a blank line carries nothing to lose
        int32_t value = 0;
        // A key given twice keeps its first value; the later line is reported like any unreadable one.
        if (!ParseLine(line, key, value) || !values_.emplace(key, value).second) ++skipped;
    }
    if (skipped == 0) return;

    setAside_ = SetAside::CopyToBad;
    badOriginal_ = std::move(bytes);
    SetAsideResult aside = FinishSetAside();
    std::string message = "settings: skipped " + std::to_string(skipped) +
                          (skipped == 1 ? " unreadable line in " : " unreadable lines in ") + path_.string() + "; ";
    if (aside.done)
        message += "the original file is kept as " + aside.keptAs.string();
    else
        message += "could not copy the original aside (" + aside.error + "), so it will not be saved over";
    Log::Warn(message);
}

SettingsStore::SetAsideResult SettingsStore::FinishSetAside() {
    SetAsideResult result;
    std::error_code ec;
    switch (setAside_) {
        case SetAside::Nothing:
            result.done = true;
            break;
        case SetAside::CopyToBad:
            // Each incident keeps its own numbered copy, like the corrupt files.
            result.done = WriteNumberedCopy(WithSuffix(FollowLinks(path_), ".bad"), badOriginal_, result.keptAs,
                                            result.error);
            if (result.done) std::string().swap(badOriginal_);
            break;
        case SetAside::MoveToCorrupt: {
            const fs::path file = FollowLinks(path_);
            if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) {
                result.done = true;  // someone removed it meanwhile: nothing left to protect
                break;
            }
            fs::path target;
            for (int n = 1;; ++n) {
                target = WithSuffix(file, ".corrupt-" + std::to_string(n));
                if (fs::symlink_status(target, ec).type() == fs::file_type::not_found) break;
            }
            fs::rename(file, target, ec);
            result.done = !ec;
            if (result.done) {
                result.keptAs = target;
                SyncFolder(file.parent_path());
            } else {
                result.error = ec.message();
            }
            break;
        }
    }
    if (result.done) setAside_ = SetAside::Nothing;
    return result;
}

std::string SettingsStore::Serialize() const {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values_) {  // the map keeps keys sorted, so the file is too
        text += EscapeKey(key);
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    return text;
}

bool SettingsStore::Save() {
    auto fail = [this](std::string_view why) {
        Log::Warn("settings: could not save " + path_.string() + " (" + std::string(why) +
                  "); the change holds until the game quits");
        return false;
    };

    if (setAside_ != SetAside::Nothing) {
        SetAsideResult aside = FinishSetAside();
        if (!aside.done) return fail("the file found at start-up could not be kept aside: " + aside.error);
    }

    std::error_code ec;
    if (!dataDir_.empty()) {
        fs::create_directories(dataDir_, ec);
        if (ec) return fail("cannot make the folder " + dataDir_.string() + ": " + ec.message());
    }

    // The temp file sits beside the file it replaces, so the rename stays on one file system.
    const fs::path file = FollowLinks(path_);
    const fs::path temp = TempFileOf(file);
    std::string error;
    if (!WriteFileToDisk(temp, Serialize(), error)) {
        fs::remove(temp, ec);
        return fail("writing " + temp.string() + ": " + error);
    }
    if (failBeforeRename_) return fail("stopped before replacing the file, as the test asked");

    fs::rename(temp, file, ec);
    if (ec) {
        std::string why = ec.message();
        fs::remove(temp, ec);
        return fail("replacing the file: " + why);
    }
    SyncFolder(file.parent_path());
    ++writeCount_;
    RemoveStaleTempFiles(file);
    return true;
}

fs::path SettingsStore::ResolveDataDir(const fs::path& explicitDir, std::string_view folder) {
    if (!explicitDir.empty()) return explicitDir;
    if (folder.empty()) folder = "app";
    auto env = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    if (std::string_view dir = env("MORVA_DATA_DIR"); !dir.empty()) return fs::path(dir);
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (std::string_view xdg = env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
        return fs::path(xdg) / folder;
    if (std::string_view home = env("HOME"); !home.empty()) return fs::path(home) / ".local" / "share" / folder;
    return fs::path(".") / (std::string(folder) + "-data");
}

SettingsStore& SettingsStore::Global() {
    std::lock_guard lock(GlobalMutex());
    auto& store = GlobalStore();
    if (!store) store = std::make_unique<SettingsStore>(ResolveDataDir({}, DescribedApp().dataFolder));
    return *store;
}

void SettingsStore::OpenGlobal(fs::path dataDir) {
    auto fresh = std::make_unique<SettingsStore>(std::move(dataDir));
    std::lock_guard lock(GlobalMutex());
    GlobalStore() = std::move(fresh);
}

int32_t GetSetting(std::string_view key) { return SettingsStore::Global().GetInt(key); }

void SetSetting(std::string_view key, int32_t value) { SettingsStore::Global().SetInt(key, value); }

}  // namespace morva
