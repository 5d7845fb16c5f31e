#include "settings/SettingsFile.h"
#include "core/PlainText.h"
#include "core/UserFolders.h"

#include "settings/AtomicFile.h"
#include "settings/FileStamp.h"
#include "settings/FileTrust.h"
#include "settings/IniLayout.h"

// Only the narrow-character parser is used: the wide one would need ConvertUTF.h, which Debian lacks. Debian
// also hides the template bodies behind SI_IMPLEMENTATION; instantiating them here spares linking its ICU
// build.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace qlm {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isQuote(char c) { return c == '"' || c == '\''; }

using text::isBlank;
using text::lowered;
using text::trimmed;

bool wrappedInQuotes(std::string_view v) {
    return v.size() >= 2 && isQuote(v.front()) && v.front() == v.back();
}

// As Windows reads a profile value: blanks around it go, then one pair of matching quotes.
std::string_view unquoted(std::string_view v) {
    v = trimmed(v);
    return wrappedInQuotes(v) ? v.substr(1, v.size() - 2) : v;
}

// The inverse of unquoted, so that a value with blanks around it or in quotes of its own reads back as
// written. Any other value is stored as it is, as Windows would.
std::string encoded(std::string_view v) {
    if (!v.empty() && (isBlank(v.front()) || isBlank(v.back()) || wrappedInQuotes(v)))
        return "\"" + std::string(v) + "\"";
    return std::string(v);
}

bool holdsLineBreak(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

bool validSection(std::string_view s) { return !s.empty() && !holdsLineBreak(s) && s.find(']') == s.npos; }

// A key must not read back as a section, a comment or a shorter key.
bool validKey(std::string_view k) {
    return !k.empty() && !holdsLineBreak(k) && k.find('=') == k.npos && k.front() != ';' &&
           k.front() != '#' && k.front() != '[';
}

bool readAll(int fd, std::string& out, off_t sizeHint) {
    out.reserve(static_cast<size_t>(std::max<off_t>(sizeHint, 0)));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer, static_cast<size_t>(n));
    }
}

struct Change {
    bool deletesSection = false;
    std::string section;
    std::string key;
    std::string value; // as stored in the file
};

} // namespace

struct SettingsFile::Impl {
    explicit Impl(fs::path f) : file(std::move(f)) {
        ini.SetUnicode(false);
        ini.SetMultiKey(true); // keeps duplicate keys, so the first one is found and a write replaces it
        ini.SetSpaces(false);  // key=value, as Windows writes it
    }

    fs::path file;
    CSimpleIniA ini;
    bool current = false;           // ini holds the file that `stamp` describes
    std::optional<FileStamp> stamp; // none: there was no file
    std::string unreadable;         // why the file could not be read; empty when it could
    std::string trailer;            // comments after the last entry
    bool bom = false;
    std::optional<std::string> original; // the file's bytes when a rewrite would drop some of its lines
    std::map<std::string, std::string> sectionComments; // comments above deleted sections, by lowered name
    bool batching = false;
    std::vector<Change> pending;
    std::string error;

    void load(std::string_view raw, const FileStamp& from) {
        IniLayout layout = layOutIni(raw);
        ini.Reset();
        if (ini.LoadData(layout.parseable) < 0) {
            markUnreadable(ENOMEM);
            return;
        }
        trailer = std::move(layout.trailer);
        bom = layout.byteOrderMark;
        original = layout.dropsLines ? std::optional<std::string>(raw) : std::nullopt;
        sectionComments.clear();
        unreadable.clear();
        stamp = from;
        current = true;
    }

    void forget() {
        ini.Reset();
        current = false;
        stamp.reset();
        trailer.clear();
        bom = false;
        original.reset();
        sectionComments.clear();
    }

    void markUnreadable(int errorNumber) {
        forget();
        unreadable = std::strerror(errorNumber);
    }

    // Re-reads the file when it is not the one parsed last. Returns whether the document was replaced.
    bool refresh() {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) {
                markUnreadable(errno);
                return true;
            }
            if (current && !stamp)
                return false;
            forget();
            unreadable.clear();
            current = true;
            return true;
        }
        if (current && stamp == FileStamp::of(st))
            return false;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            markUnreadable(errno);
            return true;
        }
        std::string raw;
        struct stat opened {};
        const bool ok = ::fstat(fd, &opened) == 0 && readAll(fd, raw, opened.st_size);
        const int reason = errno;
        ::close(fd);
        if (!ok)
            markUnreadable(reason);
        else
            load(raw, FileStamp::of(opened));
        return true;
    }

    // Rewriting a file we could not read would replace content we never saw.
    bool refuseUnreadable() {
        if (unreadable.empty())
            return false;
        error = "Could not save " + file.string() + ": it could not be read (" + unreadable +
                "), so it was left as it was.";
        return true;
    }

    std::optional<std::string> sectionComment(std::string_view section) const {
        CSimpleIniA::TNamesDepend names;
        ini.GetAllSections(names);
        const std::string wanted = lowered(section);
        for (const auto& entry : names)
            if (lowered(entry.pItem) == wanted && entry.pComment)
                return std::string(entry.pComment);
        return std::nullopt;
    }

    bool alreadyDone(const Change& c) const {
        if (c.deletesSection)
            return !ini.GetSection(c.section.c_str());
        const char* v = ini.GetValue(c.section.c_str(), c.key.c_str(), nullptr);
        return v && c.value == v;
    }

    void apply(const Change& c) {
        const char* section = c.section.c_str();
        if (c.deletesSection) {
            // The comment above a section header usually describes the section: it waits for the section
            // to be written again, and otherwise stays at the end of the file.
            if (auto comment = sectionComment(c.section))
                sectionComments[lowered(c.section)] = std::move(*comment);
            ini.Delete(section, nullptr);
            return;
        }
        if (!ini.GetSection(section)) {
            if (auto it = sectionComments.find(lowered(c.section)); it != sectionComments.end()) {
                ini.SetValue(section, nullptr, nullptr, it->second.c_str());
                sectionComments.erase(it);
            }
        }
        // A replaced key keeps the spelling it has in the file. The copy matters: SimpleIni frees the old
        // key before it stores the new one.
        std::string key = c.key;
        if (const auto* keys = ini.GetSection(section))
            if (auto it = keys->find(CSimpleIniA::Entry(c.key.c_str())); it != keys->end())
                key = it->first.pItem;
        ini.SetValue(section, key.c_str(), c.value.c_str(), nullptr, true);
    }

    std::string render() const {
        std::string saved;
        ini.Save(saved);
        // SimpleIni puts two blank lines between sections; one is what people write.
        std::string text = bom ? std::string(byteOrderMark) : std::string();
        text.reserve(saved.size());
        for (char c : saved)
            if (c != '\n' || !text.ends_with("\n\n"))
                text += c;
        std::string tail = trailer;
        for (const auto& entry : sectionComments)
            tail += entry.second + "\n";
        if (!tail.empty() && text.size() > (bom ? byteOrderMark.size() : 0))
            text += "\n";
        return text + tail;
    }

    bool save() {
        if (refuseUnreadable())
            return false;
        // Before the backup, which would copy another user's file into this folder.
        if (const std::string why = untrustedFile(file); !why.empty()) {
            error = "Could not save " + file.string() + ": " + why + ".";
            return false;
        }
        FileStamp written;
        if (original) {
            // The rewrite drops lines SimpleIni cannot hold; the file as it was is kept beside it.
            struct stat st {};
            const std::optional<unsigned> mode =
                ::stat(file.c_str(), &st) == 0 ? std::optional<unsigned>(st.st_mode & 07777) : std::nullopt;
            fs::path backup = file;
            backup += ".bak";
            if (!replaceFile(backup, *original, mode, written, error))
                return false;
        }
        if (!replaceFile(file, render(), std::nullopt, written, error))
            return false;
        stamp = written;
        current = true;
        original.reset();
        return true;
    }

    bool change(Change c) {
        if (batching) {
            apply(c);
            pending.push_back(std::move(c));
            return true;
        }
        refresh();
        if (refuseUnreadable())
            return false;
        if (alreadyDone(c))
            return true;
        apply(c);
        if (save())
            return true;
        forget();
        return false;
    }

    bool refuseNames(std::string_view section, std::string_view key) {
        error = "Could not save [" + std::string(section) + "] " + std::string(key) + " in " + file.string() +
                ": a name is empty, or a name or value holds a line break, or a name holds '=' or ']'.";
        return false;
    }
};

SettingsFile::SettingsFile(fs::path file) : impl_(std::make_unique<Impl>(std::move(file))) {
    // A program killed in the middle of a write leaves its temporary file behind; nothing else would
    // ever remove it.
    removeLeftovers(impl_->file);
    fs::path backup = impl_->file;
    backup += ".bak";
    removeLeftovers(backup);
}

SettingsFile::~SettingsFile() = default;

fs::path SettingsFile::defaultPath() { return UserFolders::config() / "QLM4.INI"; }

const fs::path& SettingsFile::path() const { return impl_->file; }

std::string SettingsFile::ReadSetting(std::string_view section, std::string_view key,
                                      std::string_view defaultValue, int capacity) {
    Impl& d = *impl_;
    if (!d.batching)
        d.refresh();
    const std::string s(trimmed(section));
    const std::string k(trimmed(key));
    const char* stored = s.empty() || k.empty() ? nullptr : d.ini.GetValue(s.c_str(), k.c_str(), nullptr);
    const std::string_view value = stored ? unquoted(stored) : defaultValue;
    return std::string(value.substr(0, capacity > 1 ? static_cast<size_t>(capacity - 1) : 0));
}

bool SettingsFile::WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
    Impl& d = *impl_;
    d.error.clear();
    Change c{false, std::string(trimmed(section)), std::string(trimmed(key)), encoded(value)};
    if (!validSection(c.section) || !validKey(c.key) || holdsLineBreak(value))
        return d.refuseNames(section, key);
    return d.change(std::move(c));
}

bool SettingsFile::DeleteSettingsSection(std::string_view section) {
    Impl& d = *impl_;
    d.error.clear();
    Change c{true, std::string(trimmed(section)), {}, {}};
    if (!validSection(c.section))
        return d.refuseNames(section, {});
    return d.change(std::move(c));
}

void SettingsFile::beginBatch() {
    Impl& d = *impl_;
    if (d.batching)
        return;
    d.refresh();
    d.batching = true;
    d.pending.clear();
}

bool SettingsFile::commitBatch() {
    Impl& d = *impl_;
    d.error.clear();
    if (!d.batching)
        return true;
    d.batching = false;
    std::vector<Change> changes = std::move(d.pending);
    d.pending.clear();
    if (changes.empty())
        return true;
    // A hand edit made during the batch is kept: the changes are made again on the file as it is now.
    if (d.refresh())
        for (const Change& c : changes)
            d.apply(c);
    if (d.save())
        return true;
    d.forget();
    return false;
}

const std::string& SettingsFile::error() const { return impl_->error; }

} // namespace qlm
