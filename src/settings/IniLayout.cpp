/*
 * Splits settings text into lines, classifies each line, and sorts them into the text SimpleIni
 * parses and a trailer of comments after the last section or key, raising dropsLines for any line
 * a rewrite would lose. A UTF-8 byte order mark is stripped first and recorded.
 */
#include "settings/IniLayout.h"
#include "core/PlainText.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace qlm {
namespace {

enum class LineKind { Blank, Comment, Section, Key, Junk };

struct Line {
    std::string_view text;
    LineKind kind;
};

using text::isBlank;
using text::lowered;
using text::trimmed;

// Line ends as SimpleIni knows them: LF, CRLF and a lone CR.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        // "a\r\nb\rc" yields a, b and c; a final line break adds no empty line.
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

LineKind kindOf(std::string_view line, bool& lossy, std::string& sectionName) {
    if (line.find('\0') != std::string_view::npos)
        return LineKind::Junk;
    const std::string_view t = trimmed(line);
    if (t.empty())
        return LineKind::Blank;
    if (t.front() == ';' || t.front() == '#')
        return LineKind::Comment;
    if (t.front() == '[') {
        const size_t close = t.find(']');
        if (close == std::string_view::npos)
            return LineKind::Junk;
        // SimpleIni ignores whatever follows the bracket, an inline comment for one.
        if (!trimmed(t.substr(close + 1)).empty())
            lossy = true;
        // Lowered, so [Main] and [MAIN] count as one repeated header.
        sectionName = lowered(trimmed(t.substr(1, close - 1)));
        return LineKind::Section;
    }
    const size_t equals = t.find('=');
    // A key needs an '=' that is not its first character: "=x" and "flag" are junk.
    return equals == std::string_view::npos || equals == 0 ? LineKind::Junk : LineKind::Key;
}

} // namespace

IniLayout layOutIni(std::string_view raw) {
    IniLayout layout;
    if (raw.starts_with("\xEF\xBB\xBF")) {
        layout.byteOrderMark = true;
        raw.remove_prefix(3);
    }

    std::vector<Line> lines;
    std::set<std::string> sections;
    LineKind previous = LineKind::Blank; // the last line SimpleIni keeps that is not blank
    for (std::string_view text : splitLines(raw)) {
        std::string name;
        // kindOf writes dropsLines directly when text follows a section's closing bracket.
        const LineKind kind = kindOf(text, layout.dropsLines, name);
        if (kind == LineKind::Junk)
            layout.dropsLines = true;
        // A repeated header joins the first one, and the comment above it is lost.
        if (kind == LineKind::Section && !sections.insert(name).second && previous == LineKind::Comment)
            layout.dropsLines = true;
        if (kind != LineKind::Junk && kind != LineKind::Blank)
            previous = kind;
        lines.push_back({text, kind});
    }

    const auto lastEntry = std::find_if(lines.rbegin(), lines.rend(), [](const Line& l) {
        return l.kind == LineKind::Section || l.kind == LineKind::Key;
    });
    // One past the last entry: with the last section or key at index 2, rend - lastEntry is 3.
    const size_t trailerStart = static_cast<size_t>(lines.rend() - lastEntry);
    const bool noEntries = lastEntry == lines.rend();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // Junk lines reach neither output; dropsLines already reports their loss.
        if (l.kind == LineKind::Junk)
            continue;
        if (noEntries) {
            // Without a blank line between them, all comments make one file comment that SimpleIni keeps.
            if (l.kind == LineKind::Comment)
                layout.parseable.append(l.text).append("\n");
        } else if (i >= trailerStart) {
            // Blank lines count in the trailer only after its first comment, each as one LF.
            if (l.kind == LineKind::Comment)
                layout.trailer.append(l.text).append("\n");
            else if (!layout.trailer.empty())
                layout.trailer.append("\n");
        } else {
            // Before the last entry every kept line, blanks and comments included, goes to
            // SimpleIni.
            layout.parseable.append(l.text).append("\n");
        }
    }
    // Trailing blank lines go, leaving one LF after the last comment: ";a\n\n\n" becomes ";a\n".
    while (layout.trailer.ends_with("\n\n"))
        layout.trailer.pop_back();
    return layout;
}

} // namespace qlm
