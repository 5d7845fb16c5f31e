#pragma once

#include <filesystem>
#include <string>

namespace qlm {

// One QLM per settings file. The lock is an flock on a file beside the settings file (QLM4.INI.lock) held
// for the program's life; the file holds the holder's process id, for the message of a second QLM. The
// holder removes the file as it ends, still holding the lock; the kernel lets go of the lock however the
// holder ends, so a file left by a crash blocks nothing. A lock taken on a file that was removed meanwhile
// is no lock, so the taker checks that the name still leads to the file it locked.
class InstanceLock {
public:
    // Tries to take the lock of settingsFile; never waits. A lock file that cannot be made (a read-only
    // folder) leaves the program unguarded rather than refused: it could not write its settings either.
    explicit InstanceLock(const std::filesystem::path& settingsFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Another process holds the lock.
    bool refused() const { return !error_.empty(); }
    // With refused(): one sentence naming the settings file and the process that holds it.
    const std::string& error() const { return error_; }

    // settingsFile + ".lock".
    static std::filesystem::path lockFile(const std::filesystem::path& settingsFile);

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::string error_;
};

} // namespace qlm
