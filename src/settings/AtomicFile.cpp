/*
 * Saves a file by writing a temporary beside it and renaming it over the target, so readers see
 * either the old or the whole new contents. replaceFile checks trust, follows a symlink to its
 * target, keeps the old permission bits unless a mode is given, then writes and syncs the
 * temporary, renames it and syncs the folder. Temporaries are named with the writer's PID and a
 * counter, which lets removeLeftovers delete those left by processes no longer running.
 */
#include "settings/AtomicFile.h"

#include "core/TextNumber.h"
#include "settings/FileTrust.h"

#include <atomic>
#include <cerrno>
#include <limits>
#include <csignal>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace qlm {
namespace {

namespace fs = std::filesystem;

std::string failure(const fs::path& file, int errorNumber) {
    return "Could not save " + file.string() + ": " + std::strerror(errorNumber) + ".";
}

std::string temporaryPrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

// The PID in ".NAME.PID.N.tmp", or 0 when the name is not one of ours.
pid_t writerOf(std::string_view name, std::string_view prefix) {
    // For the prefix ".a.cfg.", the name ".a.cfg.412.7.tmp" leaves "412.7": the part before the
    // first dot is the PID, and the rest must be digits.
    if (!name.starts_with(prefix) || !name.ends_with(".tmp"))
        return 0;
    name.remove_prefix(prefix.size());
    name.remove_suffix(4);
    const auto dot = name.find('.');
    // A name with no dot, an empty PID or an empty counter is not ours.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return 0;
    for (char c : name.substr(dot + 1))
        if (c < '0' || c > '9')
            return 0;
    const auto pid = wholeNumber(name.substr(0, dot));
    // Zero, or a value that does not fit pid_t, counts as not ours.
    return pid && *pid > 0 && *pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(*pid) : 0;
}

// EPERM means the process exists but belongs to someone else, so only ESRCH counts as gone.
bool running(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// A name of our own rather than mkstemp, so that a new file is created with 0666 less the umask, as any
// other program's file would be.
int createTemporary(const fs::path& target, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    // O_EXCL fails with EEXIST when the name is taken, and the counter then gives a new name, for
    // up to 100 tries. Any other error returns -1 with errno set.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            target.parent_path() /
            (temporaryPrefix(target) + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        // Interrupted before anything was written: try again.
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write would loop forever, so it counts as a failure.
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a failure here cannot undo the rename, so it is not reported.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writing through a symbolic link must replace the file it points at, not the link.
fs::path resolveLink(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(file, ec))
        return file;
    fs::path target = fs::canonical(file, ec);
    return ec ? file : target;
}

} // namespace

bool replaceFile(const fs::path& file, std::string_view text, std::optional<unsigned> mode,
                 FileStamp& written, std::string& error) {
    // Whoever planted a link or owns the file or its folder must not make QLM write where they choose.
    if (const std::string why = untrustedFile(file); !why.empty()) {
        error = "Could not save " + file.string() + ": " + why + ".";
        return false;
    }
    const fs::path target = resolveLink(file);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (::access(target.c_str(), W_OK) != 0) {
            error = failure(file, errno);
            return false;
        }
        // Keeps the old file's permission bits when no mode is asked for; a new file gets the
        // mode, or else 0666 less the umask.
        if (!mode)
            mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        error = failure(file, errno);
        return false;
    }

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "Could not create the folder " + folder.string() + " for " + file.string() + ": " +
                ec.message() + ".";
        return false;
    }

    fs::path temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) {
        error = failure(file, errno);
        return false;
    }
    struct stat st {};
    // Each step runs only if the one before it succeeded; fstat after fsync records the stamp of
    // what was written.
    bool ok = (!mode || ::fchmod(fd, *mode) == 0) && writeAll(fd, text) && ::fsync(fd) == 0 &&
              ::fstat(fd, &st) == 0;
    // Keeps errno from the failing step before close can change it.
    int reason = errno;
    // A close error fails the save only when nothing failed before, so the first reason is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        // When no step set errno, the message uses EIO's text.
        error = failure(file, reason == 0 ? EIO : reason);
        return false;
    }
    syncFolder(folder);
    // The stamp comes from the temporary's descriptor; rename keeps the same inode under the
    // target's name.
    written = FileStamp::of(st);
    return true;
}

void removeLeftovers(const fs::path& file) {
    const fs::path target = resolveLink(file);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = temporaryPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t pid = writerOf(name, prefix);
        // Skips this process's own temporaries and those of any process still running.
        if (pid > 0 && pid != getpid() && !running(pid))
            ::unlink(it->path().c_str());
    }
}

} // namespace qlm
