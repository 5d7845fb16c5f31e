#pragma once

#include "settings/FileStamp.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qlm {

// Replaces a file's content in one step: the text goes to a temporary file in the same folder, is flushed
// to disk and renamed over the file, so a crash or a full disk leaves the old file or the new one, never
// part of either. The folder is created when missing. The new file takes `mode` when given, else the
// permission bits of the file it replaces. A file we may not write is refused rather than replaced, and so
// is one that is not the user's own (see untrustedFile).
//
// On success `written` describes the new file. On failure the old file stands, the temporary is gone and
// `error` is one sentence naming the file and the system's reason.
bool replaceFile(const std::filesystem::path& file, std::string_view text, std::optional<unsigned> mode,
                 FileStamp& written, std::string& error);

// Removes the temporary files that replaceFile left beside `file` in processes that died during a write
// (".NAME.PID.N.tmp" with a PID that no longer runs). Those of running processes stay.
void removeLeftovers(const std::filesystem::path& file);

} // namespace qlm
