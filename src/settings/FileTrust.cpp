/*
 * Decides whether the program may write a path as the user's own: the entry's owner and type come
 * from lstat, a symbolic link is resolved and its target checked instead, and last the folder
 * holding the file or target is checked. Each check returns a fragment for the caller's sentence,
 * empty for no objection.
 */
#include "settings/FileTrust.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace qlm {

namespace {

namespace fs = std::filesystem;

// When getpwuid_r fails, finds no entry or outgrows the 1024-byte buffer, uid 1000 reads as "user
// 1000".
std::string userName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    return "user " + std::to_string(uid);
}

std::string notYou(uid_t owner) { return userName(owner) + ", not by you (" + userName(::geteuid()) + ")"; }

// Why another user could swap the files in `folder`, or empty.
std::string folderProblem(const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return {}; // a folder still to be made is made by QLM itself
    const bool sticky = (st.st_mode & S_ISVTX) != 0;
    // The folder's owner must be the effective user or root.
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "its folder " + folder.string() + " is owned by " + notYou(st.st_uid);
    // The sticky bit excuses all write bits; otherwise world-writable fails, and group-writable
    // fails only when the folder's group differs from the effective group: 0775 in the user's
    // group passes, 0777 fails.
    if (!sticky && ((st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_gid != ::getegid())))
        return "its folder " + folder.string() + " can be written by other users";
    return {};
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

} // namespace

std::string untrustedFile(const fs::path& path) {
    const uid_t me = ::geteuid();
    struct stat st {};
    // A path not yet made is judged by its folder alone.
    if (::lstat(path.c_str(), &st) != 0)
        return folderProblem(folderOf(path));
    if (S_ISLNK(st.st_mode)) {
        if (st.st_uid != me)
            return "it is a link owned by " + notYou(st.st_uid);
        std::error_code ec;
        const fs::path target = fs::weakly_canonical(path, ec);
        if (ec)
            return "it is a link that cannot be followed: " + ec.message();
        struct stat pointed {};
        // A dangling link skips these checks, so only the target's folder is judged.
        if (::stat(target.c_str(), &pointed) == 0) {
            if (pointed.st_uid != me)
                return "it is a link to " + target.string() + ", which is owned by " + notYou(pointed.st_uid);
            if (!S_ISREG(pointed.st_mode))
                return "it is a link to " + target.string() + ", which is no regular file";
        }
        const std::string folder = folderProblem(folderOf(target));
        return folder.empty() ? folder : "it is a link to " + target.string() + " and " + folder;
    }
    if (st.st_uid != me)
        return "it is owned by " + notYou(st.st_uid);
    if (!S_ISREG(st.st_mode))
        return "it is no regular file";
    return folderProblem(folderOf(path));
}

bool runningAsRoot() { return ::geteuid() == 0; }

} // namespace qlm
