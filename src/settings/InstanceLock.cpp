/*
 * Takes an exclusive, non-blocking flock on the lock file, retrying up to ten times when the name
 * no longer leads to the locked file, then writes the process id into it. A refused lock names the
 * holder from its written id and its /proc command line.
 */
#include "settings/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qlm {

namespace fs = std::filesystem;

namespace {

// The process id the holder wrote, or 0 when it cannot be read (the holder is between lock and write).
long holderPid(int fd) {
    char text[32] = {};
    // Reads at most 31 bytes from offset 0, so the buffer stays NUL-terminated for strtol; text
    // that is no positive number gives 0.
    const auto read = ::pread(fd, text, sizeof text - 1, 0);
    if (read <= 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? pid : 0;
}

// "qlm --headless": the holder's command line, for the operator to recognise it; empty when unknown.
std::string commandLine(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Arguments in cmdline are NUL-separated; trailing NULs go and inner ones become spaces, and
    // an unreadable file gives empty text.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    for (char& c : text)
        if (c == '\0')
            c = ' ';
    return text;
}

std::string holderText(long pid) {
    if (pid == 0)
        return "another QLM";
    const std::string command = commandLine(pid);
    return "process " + std::to_string(pid) + (command.empty() ? "" : " (" + command + ")");
}

} // namespace

fs::path InstanceLock::lockFile(const fs::path& settingsFile) {
    fs::path lock = settingsFile;
    lock += ".lock";
    return lock;
}

InstanceLock::InstanceLock(const fs::path& settingsFile) : path_(lockFile(settingsFile)) {
    std::error_code ec;
    if (path_.has_parent_path())
        fs::create_directories(path_.parent_path(), ec);
    for (int attempt = 0; attempt < 10; ++attempt) {
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // An open failure leaves error_ empty, so refused() is false and the program runs
        // unguarded.
        if (fd_ < 0)
            return;
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            // Errors other than EWOULDBLOCK likewise leave error_ empty.
            if (errno == EWOULDBLOCK)
                error_ = "The settings file " + settingsFile.string() + " is in use by " +
                           holderText(holderPid(fd_)) + "; only one QLM may run on a settings file.";
            ::close(fd_);
            fd_ = -1;
            return;
        }
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd_, &locked) == 0 && ::stat(path_.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
            break;
        // The holder removed the file between our open and our lock: take the new one.
        ::close(fd_);
        fd_ = -1;
    }
    // After ten lost races fd_ is -1 and error_ empty: unguarded.
    if (fd_ < 0)
        return;
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncating first keeps a shorter id from leaving digits of a longer one; if the write fails,
    // a second QLM names the holder "another QLM".
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const auto written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ < 0)
        return;
    ::unlink(path_.c_str());
    ::close(fd_);
}

} // namespace qlm
