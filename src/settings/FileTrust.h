#pragma once

#include <filesystem>
#include <string>

namespace qlm {

// Why QLM must not write the file at `path` as the user's own, or empty when it may. Refused: a file or a
// symbolic link that belongs to someone else, a link to a file of someone else's or to something that is
// no regular file, and a file whose folder someone else could change (writable by others without the
// sticky bit, or owned by another user). A link the user owns to a file the user owns is followed, as
// dotfile managers need. The reason names the path and the owner: "it is a link owned by nobody, not by
// you (ann)".
std::string untrustedFile(const std::filesystem::path& path);

// The user running QLM is root; say so once, and point at the capability route.
bool runningAsRoot();

} // namespace qlm
