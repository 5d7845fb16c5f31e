/*
 * Tests SettingsFile, an INI store read with ReadSetting and changed with WriteSetting,
 * DeleteSettingsSection and batches that run from beginBatch to commitBatch. Most tests write a
 * file into a TempDir, read or change it, then compare the exact bytes on disk. That pins the
 * output: LF line ends, a blank line before each section after the first, and kept comments and
 * foreign sections. Permission-dependent tests run the code in an unprivileged child that reports
 * an Outcome as its exit code, and one test needs root and skips otherwise.
 */
#include "settings/SettingsFile.h"

#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qlm {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The whole file as bytes, or empty when it cannot be opened.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sorted file names in a folder, used to prove that no temporary or backup file was left behind.
std::vector<std::string> folderListing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsFileTest : public ::testing::Test {
protected:
    fs::path ini(const std::string& text) { return dir.write("QLM4.INI", text); }
    // The default "dflt" lets a test tell a missing entry from an empty value.
    std::string read(const std::string& section, const std::string& key, int capacity = 50) {
        return settings.ReadSetting(section, key, "dflt", capacity);
    }

    TempDir dir;
    // Declared after dir because members are built in declaration order and this initializer uses
    // dir.
    SettingsFile settings{dir.file("QLM4.INI")};
};

TEST_F(SettingsFileTest, MissingFileSectionOrKeyReadsTheDefaultButAnEmptyValueReadsEmpty) {
    // Before ini() runs no file exists, and a read gives the default.
    EXPECT_EQ(read("CONFIG", "Port"), "dflt");
    ini("[CONFIG]\nPort=\nQuoted=\"\"\n");
    const std::pair<const char*, const char*> cases[] = {
        {"CONFIG", "Port"}, {"CONFIG", "Quoted"}, {"CONFIG", "Speed"},
        {"BANK 1", "Port"}, {"", "Port"},         {"CONFIG", ""},
    };
    // An empty value and a quoted empty value both read as empty, not as the default, and an empty
    // section or key name never matches.
    const char* expected[] = {"", "", "dflt", "dflt", "dflt", "dflt"};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(read(cases[i].first, cases[i].second), expected[i])
            << cases[i].first << "/" << cases[i].second;
}

TEST_F(SettingsFileTest, ValuesAreTrimmedUnquotedOnceAndCutToCapacityLessOne) {
    ini("[S]\n"
        "twenty=ABCDEFGHIJKLMNOPQRST\n"
        "blanks=  a b \t\n"
        "double=\" x \"\n"
        "single='y'\n"
        "mixed=\"z'\n"
        "lone=\"\n"
        "nested=\"\"w\"\"\n"
        "eight=\xC3\xA9\xFF\x01zz\n");
    struct Case {
        const char* key;
        int capacity;
        const char* expected;
    };
    // Capacity counts one place for a terminator: 20 yields 19 characters, 2 yields one, and 1, 0
    // or a negative yield none. The default is cut the same way, so "dflt" at 3 reads "df". One
    // matching pair of outer quotes is stripped after trimming; mismatched or lone quotes stay,
    // and raw bytes come back unchanged.
    const Case cases[] = {
        {"twenty", 20, "ABCDEFGHIJKLMNOPQRS"},
        {"twenty", 50, "ABCDEFGHIJKLMNOPQRST"},
        {"twenty", 2, "A"},
        {"twenty", 1, ""},
        {"twenty", 0, ""},
        {"twenty", -7, ""},
        {"blanks", 50, "a b"},
        {"double", 50, " x "},
        {"single", 50, "y"},
        {"mixed", 50, "\"z'"},
        {"lone", 50, "\""},
        {"nested", 50, "\"w\""},
        {"eight", 50, "\xC3\xA9\xFF\x01zz"},
        {"absent", 3, "df"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read("S", c.key, c.capacity), c.expected) << c.key << " capacity " << c.capacity;
}

TEST_F(SettingsFileTest, NamesMatchRegardlessOfCaseAndSurroundingBlanks) {
    // The header "[ Padded ]" is found as "padded", so section names are trimmed and compared
    // without case, like keys.
    ini("[Bank 1]\n  Key 5  =five\n5=number\n[ Padded ]\nk=p\n");
    const std::pair<const char*, const char*> found[] = {
        {"bank 1", "key 5"}, {" BANK 1 ", "\tKEY 5 "}, {"Bank 1", "Key 5"},
        {"bank 1", " 5"},    {"padded", "K"},          {"PADDED ", " k"},
    };
    for (const auto& [section, key] : found)
        EXPECT_NE(read(section, key), "dflt") << section << "/" << key;
    EXPECT_EQ(read("bank  1", "key 5"), "dflt"); // blanks inside a name count
    // The write puts the file back in normal form. Existing spellings are kept, key blanks and the
    // blanks inside brackets go, and a blank line comes before the second section.
    EXPECT_TRUE(settings.WriteSetting(" BANK 1", "KEY 5 ", "new"));
    EXPECT_EQ(contents(settings.path()), "[Bank 1]\nKey 5=new\n5=number\n\n[Padded]\nk=p\n");
}

TEST_F(SettingsFileTest, FirstOfDuplicateKeysWinsAndAWriteReplacesItInPlace) {
    // The read finds the first of k and K. The write replaces that one and drops the later
    // duplicate.
    ini("[S]\nk=first\nK=second\nz=last\n");
    EXPECT_EQ(read("S", "k"), "first");
    ASSERT_TRUE(settings.WriteSetting("S", "k", "new"));
    EXPECT_EQ(read("S", "k"), "new");
    EXPECT_EQ(contents(settings.path()), "[S]\nk=new\nz=last\n");
}

TEST_F(SettingsFileTest, WriteCreatesFolderFileSectionAndKeyAndReplacesValues) {
    // Neither folder exists yet; the write must create both.
    SettingsFile nested(dir.path() / "qlm" / "deeper" / "QLM4.INI");
    EXPECT_TRUE(nested.WriteSetting("CONFIG", "Port", "378"));
    EXPECT_TRUE(nested.WriteSetting("CONFIG", "Delay", "5"));
    EXPECT_TRUE(nested.WriteSetting("PRESETS", "1", "27.405"));
    // Differing case finds the existing entry, so only the value changes and "CONFIG" and "Port"
    // keep their spelling.
    EXPECT_TRUE(nested.WriteSetting("config", "port", "3BC"));
    EXPECT_EQ(contents(nested.path()), "[CONFIG]\nPort=3BC\nDelay=5\n\n[PRESETS]\n1=27.405\n");
    EXPECT_TRUE(nested.error().empty());
}

TEST_F(SettingsFileTest, WrittenValuesReadBackAsWritten) {
    // Leading blanks, quotes, INI punctuation and raw bytes must read back unchanged, both from
    // the writer and from a fresh SettingsFile that parses the file. So the written form has to
    // come through trimming and quote stripping intact.
    const char* values[] = {"plain",   "",    " padded ", "\"quoted\"", "'single'",
                            "a=b;c#d", "[x]", "\"",       "\xFF\xFE"};
    for (const char* v : values) {
        ASSERT_TRUE(settings.WriteSetting("S", "k", v)) << settings.error();
        EXPECT_EQ(settings.ReadSetting("S", "k", "dflt", 50), v);
        EXPECT_EQ(SettingsFile(settings.path()).ReadSetting("S", "k", "dflt", 50), v)
            << "from a fresh reader";
    }
}

TEST_F(SettingsFileTest, RefusesNamesAndValuesThatWouldNotReadBack) {
    const std::string before = contents(ini("[S]\nk=v\n"));
    // Refused: a key with '=' or starting with ';', '#' or '['; a section with ']'; empty or blank
    // names; and CR or LF anywhere. Each refusal names the file in error(), and the file stays
    // byte for byte.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"S", "a=b", "v"}, {"S", ";k", "v"}, {"S", "#k", "v"},   {"S", "[k", "v"},  {"a]b", "k", "v"},
        {"S", "", "v"},    {" ", "k", "v"},  {"S", "k", "a\nb"}, {"S", "k\r", "v"}, {"S", "k", "a\rb"},
    };
    for (const auto& [section, key, value] : cases) {
        EXPECT_FALSE(settings.WriteSetting(section, key, value)) << section << "/" << key;
        EXPECT_NE(settings.error().find(settings.path().string()), std::string::npos);
    }
    EXPECT_FALSE(settings.DeleteSettingsSection(""));
    EXPECT_EQ(contents(settings.path()), before);
}

TEST_F(SettingsFileTest, DeletedSectionLosesItsKeysAndComesBackAtTheEndWithItsHeaderComment) {
    ini("[CONFIG]\nPort=378\n\n; my local channels\n[BANK 1]\n; first\n1=26.965\n2=26.975\n\n[BANK "
        "2]\n1=27.0\n");
    // Names are trimmed and compared without case here too, and deleting a section that is absent
    // still succeeds.
    ASSERT_TRUE(settings.DeleteSettingsSection(" bank 1 "));
    EXPECT_EQ(read("BANK 1", "1"), "dflt");
    EXPECT_EQ(read("BANK 2", "1"), "27.0");
    ASSERT_TRUE(settings.DeleteSettingsSection("NO SUCH"));

    settings.beginBatch();
    settings.DeleteSettingsSection("BANK 2");
    settings.WriteSetting("BANK 2", "2", "b");
    settings.WriteSetting("BANK 2", "1", "a");
    ASSERT_TRUE(settings.commitBatch());
    // The comment above the deleted [BANK 1] stays, and after the batch it is last in the file.
    // [BANK 2], deleted and rewritten in one batch, lists its keys in the order they were written.
    EXPECT_EQ(contents(settings.path()), "[CONFIG]\nPort=378\n\n[BANK 2]\n2=b\n1=a\n\n; my local channels\n");

    ASSERT_TRUE(settings.WriteSetting("BANK 1", "1", "x"));
    // Writing [BANK 1] again puts its header right after the comment that stood above it before.
    EXPECT_EQ(contents(settings.path()),
              "[CONFIG]\nPort=378\n\n[BANK 2]\n2=b\n1=a\n\n; my local channels\n[BANK 1]\n1=x\n");
}

TEST_F(SettingsFileTest, CommentsAndUnknownSectionsSurviveWrites) {
    const char* lines[] = {"; QLM settings", "# kept by hand",   "[OTHER PROGRAM]",
                           "colour=blue",    "; about the port", "; trailing words"};
    ini("; QLM settings\n\n# kept by hand\n[OTHER PROGRAM]\ncolour=blue\n\n[CONFIG]\n; about the port\n"
        "Port=378\n\n; trailing words\n");
    ASSERT_TRUE(settings.WriteSetting("CONFIG", "Port", "3BC"));
    ASSERT_TRUE(settings.WriteSetting("NEW", "k", "v"));
    ASSERT_TRUE(settings.WriteSetting("CONFIG", "Delay", "5"));
    const std::string text = contents(settings.path());
    for (const char* line : lines)
        EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << " lost from\n" << text;
    // The file's final comment stays after the appended [NEW] section instead of being pushed
    // above it.
    EXPECT_GT(text.find("; trailing words"), text.find("[NEW]")) << "the last comment stays last";
    EXPECT_EQ(read("other program", "colour"), "blue");
    // A .bak copy is made only when a rewrite would drop lines, as the backup test shows, so none
    // appears here.
    EXPECT_FALSE(fs::exists(dir.file("QLM4.INI.bak"))) << "nothing was dropped";
}

TEST_F(SettingsFileTest, ReadsWindowsAndOldMacLineEndsAndByteOrderMarkAndWritesLf) {
    const std::pair<const char*, const char*> files[] = {
        {"CRLF", "[S]\r\nk=v\r\n\r\n; note\r\n[T]\r\nm=w\r\n"},
        {"BOM", "\xEF\xBB\xBF[S]\r\nk=v\r\n; note\r\n[T]\r\nm=w\r\n"},
        {"CR", "[S]\rk=v\r; note\r[T]\rm=w\r"},
    };
    // Each file is read, rewritten and read again. CRLF, lone CR and a leading byte order mark are
    // understood on reading. Writing uses LF only and keeps the mark only for the file that had
    // one.
    for (const auto& [name, text] : files) {
        SettingsFile s(ini(text));
        EXPECT_EQ(s.ReadSetting("S", "k", "", 50), "v") << name;
        EXPECT_EQ(s.ReadSetting("T", "m", "", 50), "w") << name;
        ASSERT_TRUE(s.WriteSetting("S", "k", "x")) << name;
        const std::string written = contents(s.path());
        EXPECT_EQ(written.find('\r'), std::string::npos) << name;
        EXPECT_NE(written.find("; note\n"), std::string::npos) << name;
        EXPECT_EQ(written.starts_with("\xEF\xBB\xBF"), std::string_view(name) == "BOM") << name;
        EXPECT_EQ(s.ReadSetting("S", "k", "", 50), "x") << name;
    }
}

TEST_F(SettingsFileTest, HandEditsBetweenReadsAreSeen) {
    const fs::path file = ini("[S]\nk=1\n");
    EXPECT_EQ(read("S", "k"), "1");

    // Same inode and size, mtime one nanosecond on: only the nanoseconds tell the versions apart.
    const auto mtime = fs::last_write_time(file);
    { std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).seekp(6) << '2'; }
    // The line above overwrote offset 6, the '1' after "[S]\nk=", in place, so size and inode are
    // unchanged. Now the timestamp moves by only one nanosecond.
    fs::last_write_time(file, mtime + std::chrono::nanoseconds(1));
    EXPECT_EQ(read("S", "k"), "2");

    dir.write("replacement", "[S]\nk=3\n");
    // Renaming over the path puts a different inode there with the same name.
    fs::rename(dir.file("replacement"), file);
    EXPECT_EQ(read("S", "k"), "3");

    fs::remove(file);
    // With the file gone, reads fall back to the default rather than to anything read before.
    EXPECT_EQ(read("S", "k"), "dflt");
}

TEST_F(SettingsFileTest, ABatchIsSeenByReadsAndReachesTheFileOnlyAtCommit) {
    const std::string before = contents(ini("[CONFIG]\nPort=378\n[BANK 1]\n1=old\n9=gone\n"));
    settings.beginBatch();
    EXPECT_TRUE(settings.DeleteSettingsSection("BANK 1"));
    for (int i = 0; i <= 100; ++i)
        EXPECT_TRUE(settings.WriteSetting("BANK 1", std::to_string(i), "ch" + std::to_string(i)));
    EXPECT_EQ(read("BANK 1", "1"), "ch1");
    EXPECT_EQ(read("BANK 1", "9"), "ch9");
    // Inside a batch, reads see the pending state while the file on disk is still untouched.
    EXPECT_EQ(contents(settings.path()), before);

    // An edit by hand during the batch is not overwritten by the commit.
    ini("[CONFIG]\nPort=3BC\n[BANK 1]\n1=old\n9=gone\n77=hand\n");
    // The commit applies the batch to the file as it now stands. The hand-made Port=3BC survives,
    // while key 77, which the batch also wrote, takes the batch's value.
    ASSERT_TRUE(settings.commitBatch()) << settings.error();
    SettingsFile fresh(settings.path());
    EXPECT_EQ(fresh.ReadSetting("CONFIG", "Port", "", 20), "3BC");
    EXPECT_EQ(fresh.ReadSetting("BANK 1", "100", "", 20), "ch100");
    EXPECT_EQ(fresh.ReadSetting("BANK 1", "77", "", 20), "ch77");
    EXPECT_TRUE(settings.commitBatch()) << "a commit without a batch has nothing to do";
}

TEST_F(SettingsFileTest, AFailedCommitDropsThePendingChanges) {
    // A plain file named qlm where a folder is needed makes creating the folder fail, so the
    // commit fails with the system's "Not a directory" text.
    dir.write("qlm", "a file where the folder should be");
    SettingsFile blocked(dir.file("qlm") / "QLM4.INI");
    blocked.beginBatch();
    blocked.WriteSetting("S", "k", "pending");
    EXPECT_EQ(blocked.ReadSetting("S", "k", "dflt", 50), "pending");
    EXPECT_FALSE(blocked.commitBatch());
    EXPECT_NE(blocked.error().find((dir.file("qlm") / "QLM4.INI").string()), std::string::npos);
    EXPECT_NE(blocked.error().find("Not a directory"), std::string::npos) << blocked.error();
    // After the failed commit the pending write is discarded, and the read shows the default
    // again.
    EXPECT_EQ(blocked.ReadSetting("S", "k", "dflt", 50), "dflt");
}

// Exit codes of the unprivileged children below.
enum Outcome { Refused = 0, Written = 1, NoFileNamed = 2, NoReason = 3, ReadWrong = 4 };

// Runs inside the child. It checks that the old value reads, then tries a 4096-byte value. Refused
// means the write failed, the error named both the file and the expected reason, and "old" still
// reads; every other path returns a distinct code.
int tryWrite(const fs::path& file, const char* reason) {
    SettingsFile s(file);
    if (s.ReadSetting("S", "k", "dflt", 50) != "old")
        return ReadWrong;
    if (s.WriteSetting("S", "k", std::string(4096, 'n')))
        return Written;
    if (s.error().find(file.string()) == std::string::npos)
        return NoFileNamed;
    if (s.error().find(reason) == std::string::npos)
        return NoReason;
    return s.ReadSetting("S", "k", "dflt", 50) == "old" ? Refused : ReadWrong;
}

TEST_F(SettingsFileTest, AFailedWriteLeavesThePreviousFileWhole) {
    struct Case {
        const char* name;
        void (*setUp)(const TempDir&);
        int (*body)(const fs::path&);
    };
    const Case cases[] = {
        {"read-only folder",
         [](const TempDir& d) { fs::permissions(d.path(), fs::perms::owner_read | fs::perms::owner_exec); },
         [](const fs::path& f) { return tryWrite(f, "Permission denied"); }},
        {"read-only file",
         [](const TempDir& d) { fs::permissions(d.file("QLM4.INI"), fs::perms::owner_read); },
         [](const fs::path& f) { return tryWrite(f, "Permission denied"); }},
        {"disk full", [](const TempDir&) {},
         [](const fs::path& f) {
             // Without ignoring SIGXFSZ, passing the size limit would kill the child instead of
             // making the write fail.
             std::signal(SIGXFSZ, SIG_IGN);
             // A 1024-byte limit leaves the small existing file alone but stops a file holding the
             // 4096-byte value.
             const rlimit small{1024, 1024};
             setrlimit(RLIMIT_FSIZE, &small);
             return tryWrite(f, "File too large");
         }},
    };
    for (const auto& c : cases) {
        TempDir d;
        const std::string before = "; keep me\n[S]\nk=old\n";
        const fs::path file = d.write("QLM4.INI", before);
        c.setUp(d);
        // The code runs in a child through runUnprivileged, and its exit code is compared with
        // Refused; afterwards the file must be unchanged and the folder must hold nothing else.
        EXPECT_EQ(test::runUnprivileged([&] { return c.body(file); }), Refused) << c.name;
        EXPECT_EQ(contents(file), before) << c.name;
        EXPECT_EQ(folderListing(d.path()), std::vector<std::string>{"QLM4.INI"})
            << c.name << ": temporary left";
    }
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadReadsAsDefaultsAndIsNeverReplaced) {
    const std::string before = "[S]\nk=old\n";
    const fs::path file = ini(before);
    // With all permission bits cleared the child cannot read the file. Reads give defaults, and a
    // write or delete must refuse rather than replace content it never saw.
    fs::permissions(file, fs::perms::none);
    const int outcome = test::runUnprivileged([&] {
        SettingsFile s(file);
        if (s.ReadSetting("S", "k", "dflt", 50) != "dflt")
            return ReadWrong;
        if (s.WriteSetting("S", "k", "new") || s.DeleteSettingsSection("S"))
            return Written;
        if (s.error().find(file.string()) == std::string::npos)
            return NoFileNamed;
        return s.error().find("Permission denied") == std::string::npos ? NoReason : Refused;
    });
    EXPECT_EQ(outcome, Refused);
    EXPECT_EQ(contents(file), before);
}

TEST_F(SettingsFileTest, WriteKeepsPermissionBitsAndWritesThroughASymbolicLink) {
    const fs::path target = dir.write("real.ini", "[S]\nk=old\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The settings path becomes a link to real.ini. The write must land in the target, leave the
    // link a link, and keep the target's 0640 bits.
    fs::create_symlink(target, settings.path());
    ASSERT_TRUE(settings.WriteSetting("S", "k", "new")) << settings.error();
    EXPECT_TRUE(fs::is_symlink(settings.path()));
    EXPECT_EQ(contents(target), "[S]\nk=new\n");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Another user (nobody) plants a link or owns the file or its folder: a write would land where they chose.
TEST(SettingsFileTrust, AFileThatIsNotTheUsersOwnIsNeverWritten) {
    // Only root can give files to another uid, so the test is skipped for anyone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    // The uid and gid used for the other user; the expected messages name this user nobody.
    constexpr uid_t kNobody = 65534;
    struct Case {
        const char* name;
        std::function<void(const fs::path& ini, const fs::path& victim)> plant;
        const char* says;
    };
    // Each case prepares the settings path or its folder and gives a fragment the error must
    // contain.
    const Case cases[] = {
        {"a link to another user's file",
         [](const fs::path& ini, const fs::path& victim) {
             ASSERT_EQ(::chown(victim.c_str(), kNobody, kNobody), 0);
             fs::create_symlink(victim, ini);
         },
         "which is owned by nobody, not by you (root)"},
        {"a link another user owns",
         [](const fs::path& ini, const fs::path& victim) {
             fs::create_symlink(victim, ini);
             ASSERT_EQ(::lchown(ini.c_str(), kNobody, kNobody), 0);
         },
         "it is a link owned by nobody, not by you (root)"},
        {"a file another user owns",
         [](const fs::path& ini, const fs::path&) {
             std::ofstream(ini) << "[S]\nk=theirs\n";
             ASSERT_EQ(::chown(ini.c_str(), kNobody, kNobody), 0);
         },
         "it is owned by nobody, not by you (root)"},
        {"a folder everyone may write",
         [](const fs::path& ini, const fs::path&) {
             std::ofstream(ini) << "[S]\nk=mine\n";
             fs::permissions(ini.parent_path(), fs::perms::all);
         },
         "can be written by other users"},
        {"a folder another user owns",
         [](const fs::path& ini, const fs::path&) {
             std::ofstream(ini) << "[S]\nk=mine\n";
             ASSERT_EQ(::chown(ini.parent_path().c_str(), kNobody, kNobody), 0);
         },
         "is owned by nobody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.file("etc"));
        fs::create_directory(dir.file("qlm"));
        // The link target lives inside the TempDir, so every case touches only files under it.
        const fs::path victim = dir.write("etc/passwd", "root:x:0:0:root:/root:/bin/bash\n");
        const fs::path ini = dir.file("qlm/QLM4.INI");
        c.plant(ini, victim);
        const std::string victimBefore = contents(victim);
        const std::string iniBefore = contents(ini);
        SettingsFile settings(ini);
        // The write must fail, and it must change neither the link target nor the settings file
        // nor the folder's contents.
        EXPECT_FALSE(settings.WriteSetting("CONFIG", "PORT", "1"));
        EXPECT_NE(settings.error().find(ini.string()), std::string::npos) << settings.error();
        EXPECT_NE(settings.error().find(c.says), std::string::npos) << settings.error();
        EXPECT_EQ(contents(victim), victimBefore);
        EXPECT_EQ(contents(ini), iniBefore);
        EXPECT_EQ(folderListing(dir.file("qlm")), std::vector<std::string>{"QLM4.INI"});
    }
}

TEST_F(SettingsFileTest, LinesARewriteWouldDropAreKeptInABackupBeforeTheFirstRewrite) {
    // Each junk line is something a rewrite in normal form would not reproduce.
    const std::pair<const char*, std::string> junk[] = {
        {"stray text", "just words\n"},
        {"unclosed header", "[BANK\n"},
        {"nameless key", " =orphan\n"},
        {"NUL byte", std::string("k\0ey=v\n", 7)},
        {"binary", "\x89PNG\x1A\xFF\xFE\n"},
        {"inline comment", "[X] ; why\n"},
        {"comment above repeated header", "; second half\n[A]\n"},
    };
    for (const auto& [name, line] : junk) {
        const std::string before = "[A]\nk=1\n" + line + "[B]\nm=2\n";
        // Each case starts without a backup, so it checks the one its own first write makes.
        fs::remove(dir.file("QLM4.INI.bak"));
        SettingsFile s(ini(before));
        EXPECT_EQ(s.ReadSetting("A", "k", "", 50), "1") << name;
        // Reading [B] proves that the parser goes on past a line it cannot use.
        EXPECT_EQ(s.ReadSetting("B", "m", "", 50), "2") << name << ": a junk line hides what follows";
        ASSERT_TRUE(s.WriteSetting("A", "k", "3")) << name;
        // The first rewrite saves the original bytes to QLM4.INI.bak before replacing the file.
        EXPECT_EQ(contents(dir.file("QLM4.INI.bak")), before) << name;
        EXPECT_EQ(SettingsFile(s.path()).ReadSetting("B", "m", "", 50), "2") << name;
        ASSERT_TRUE(s.WriteSetting("A", "k", "4")) << name;
        // A later rewrite leaves the first backup as it was.
        EXPECT_EQ(contents(dir.file("QLM4.INI.bak")), before) << name << ": the backup is made once";
    }
}

TEST_F(SettingsFileTest, AHugeLineIsReadCutAndKeptWhole) {
    const std::string huge(10 * 1024 * 1024, 'x');
    ini("[S]\nbig=" + huge + "\n");
    // Capacity 20 reads 19 bytes of the 10 MiB value, yet the rewrite keeps the whole line.
    EXPECT_EQ(read("S", "big", 20), std::string(19, 'x'));
    ASSERT_TRUE(settings.WriteSetting("S", "small", "1"));
    EXPECT_EQ(contents(settings.path()), "[S]\nbig=" + huge + "\nsmall=1\n");
}

// A writer killed between creating its temporary file and the rename leaves the file behind.
TEST(SettingsFileLeftovers, TemporaryFilesOfDeadWritersGoWhenTheFileIsOpened) {
    TempDir d;
    // A forked child that exits at once and is reaped gives the pid of a process that is no longer
    // running.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string gone = std::to_string(dead);
    const std::string alive = std::to_string(getpid());
    // Kept: a live writer's file, one with pid 1, one whose counter is not a number, and one
    // belonging to another settings file.
    const std::vector<std::string> stay = {
        ".QLM4.INI." + alive + ".0.tmp",     // a running writer's
        ".QLM4.INI.1.3.tmp",                 // init's pid: running
        ".QLM4.INI." + gone + ".x.tmp",      // not a name of ours
        ".OTHER.INI." + gone + ".0.tmp",     // another file's
        "QLM4.INI",
    };
    for (const auto& name : stay)
        d.write(name, "[S]\nk=v\n");
    // These match the pattern for this file or its backup, with a dead pid and a numeric counter,
    // so opening the file must remove them.
    for (const auto& name : {".QLM4.INI." + gone + ".0.tmp", ".QLM4.INI." + gone + ".17.tmp",
                             ".QLM4.INI.bak." + gone + ".2.tmp"})
        d.write(name, "[S]\nk=half");

    SettingsFile settings(d.file("QLM4.INI"));
    auto expected = stay;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderListing(d.path()), expected);
    EXPECT_EQ(settings.ReadSetting("S", "k", "", 10), "v");
}

TEST(SettingsFilePath, FollowsXdgConfigHomeElseHome) {
    // HOME and XDG_CONFIG_HOME are saved first and restored at the end, so later tests see the
    // environment as it was.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    const auto xdg = saved("XDG_CONFIG_HOME");
    const auto home = saved("HOME");
    setenv("HOME", "/home/op", 1);
    // XDG_CONFIG_HOME counts only when it is absolute; empty, relative or unset falls back to
    // HOME/.config.
    const std::pair<const char*, const char*> cases[] = {
        {"/cfg", "/cfg/qlm/QLM4.INI"},
        {"", "/home/op/.config/qlm/QLM4.INI"},
        {"relative/cfg", "/home/op/.config/qlm/QLM4.INI"},
        {nullptr, "/home/op/.config/qlm/QLM4.INI"},
    };
    for (const auto& [value, expected] : cases) {
        value ? setenv("XDG_CONFIG_HOME", value, 1) : unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(SettingsFile::defaultPath(), fs::path(expected)) << (value ? value : "(unset)");
    }
    restore("XDG_CONFIG_HOME", xdg);
    restore("HOME", home);
}

} // namespace
} // namespace qlm
