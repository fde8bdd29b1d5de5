#include "engine/core/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

namespace morva {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Writes bytes to an open file and makes sure they reached the disk; closes it.
bool WriteToDiskAndClose(int fd, std::string_view bytes, std::string& error) {
    bool ok = true;
    while (ok && !bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) bytes.remove_prefix(static_cast<size_t>(n));
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok) error = ErrnoText(errno);
    if (::close(fd) != 0 && ok) {
        error = ErrnoText(errno);
        ok = false;
    }
    return ok;
}

// Each process writes its own temp file, so two games on one data folder never write into one.
constexpr std::string_view kTempInfix = ".tmp-";

}  // namespace

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// Reads the whole file; false (with the reason) when it is not a readable regular file.
bool ReadWholeFile(const fs::path& path, std::string& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return false;
    }
    bytes.clear();
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText(errno);
            ::close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Writes bytes to path (replacing a file there, never following a link there) and syncs them.
bool WriteFileToDisk(const fs::path& path, std::string_view bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = ErrnoText(errno);
        return false;
    }
    return WriteToDiskAndClose(fd, bytes, error);
}

// Writes bytes to a new file `<base>-<n>` with the first free n: an earlier copy is never replaced.
bool WriteNumberedCopy(const fs::path& base, std::string_view bytes, fs::path& written, std::string& error) {
    for (int n = 1; n < 1000000; ++n) {
        fs::path candidate = WithSuffix(base, "-" + std::to_string(n));
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error = ErrnoText(errno);
            return false;
        }
        written = candidate;
        return WriteToDiskAndClose(fd, bytes, error);
    }
    error = "no free number left for a copy";
    return false;
}

fs::path TempFileOf(const fs::path& file) { return WithSuffix(file, std::string(kTempInfix) + std::to_string(::getpid())); }

// Removes temp files of `file` left by processes that no longer run (a crash between write and rename).
void RemoveStaleTempFiles(const fs::path& file) {
    const std::string prefix = file.filename().string() + std::string(kTempInfix);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        long long pid = 0;
        const char* digits = name.data() + prefix.size();
        auto [end, err] = std::from_chars(digits, name.data() + name.size(), pid);
        if (err != std::errc() || end != name.data() + name.size() || pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to judge
        std::error_code removeError;
        fs::remove(entry.path(), removeError);
    }
}

// Makes a rename inside folder survive a power cut. Best effort: the rename has already happened.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string& error) {
    std::error_code ec;
    if (!file.parent_path().empty()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    const fs::path temp = TempFileOf(file);
    std::string why;
    if (!WriteFileToDisk(temp, bytes, why)) {
        fs::remove(temp, ec);
        error = "cannot write " + temp.string() + ": " + why;
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    SyncFolder(file.parent_path());
    RemoveStaleTempFiles(file);
    return true;
}

}  // namespace morva
