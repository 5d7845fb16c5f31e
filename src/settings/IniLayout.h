#pragma once

#include <string>
#include <string_view>

namespace qlm {

// A settings file as SimpleIni will see it. SimpleIni silently drops lines that are neither a section, a
// key nor a comment, comments after the last key, the comment above a repeated section header and
// everything after a NUL byte. This scan finds them first, so that no rewrite loses them unnoticed.
struct IniLayout {
    std::string parseable;      // the lines SimpleIni keeps, each ended by LF
    std::string trailer;        // the comments after the last section or key, kept apart from SimpleIni
    bool byteOrderMark = false; // the file began with a UTF-8 byte order mark
    bool dropsLines = false;    // some line cannot survive a rewrite
};

IniLayout layOutIni(std::string_view raw);

} // namespace qlm
