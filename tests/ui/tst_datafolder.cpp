/*
 * Tests where the program keeps its data and how it gets its QLM4.mdb template. The data path
 * follows an absolute XDG_DATA_HOME, or else falls back under HOME. provideTemplate copies the
 * first existing source into a folder, creating the folder if needed, keeps a file already there,
 * and reports failure when no source exists.
 */
#include "runtime/DataFolder.h"
#include "support/TempDir.h"

#include <QtTest>

#include <fstream>
#include <sstream>

using qlm::test::TempDir;
using qlm::ui::DataFolder;
namespace fs = std::filesystem;

namespace {
// Reads the whole file as raw bytes so its text can be compared exactly.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
} // namespace

class DataFolderTest : public QObject {
    Q_OBJECT

private slots:
    void folderFollowsXdgDataHome() {
        qputenv("HOME", "/home/op");
        qputenv("XDG_DATA_HOME", "/xdg/data");
        QCOMPARE(DataFolder::path(), fs::path("/xdg/data/qlm"));
        // A relative XDG path is no base directory and is ignored, as XDG says.
        qputenv("XDG_DATA_HOME", "relative");
        // With a relative value, the path falls back to $HOME/.local/share/qlm just as if the
        // variable were unset.
        QCOMPARE(DataFolder::path(), fs::path("/home/op/.local/share/qlm"));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(DataFolder::path(), fs::path("/home/op/.local/share/qlm"));
    }

    void templateComesFromTheFirstSourceThatExists() {
        TempDir dir;
        const auto installed = dir.write("installed.mdb", "installed");
        // data/qlm does not exist yet, so a success here also means the folders were created.
        const auto folder = dir.file("data") / "qlm";
        QVERIFY(DataFolder::provideTemplate(folder, {dir.file("missing.mdb"), installed}));
        QCOMPARE(contents(folder / "QLM4.mdb"), std::string("installed"));
    }

    void theUsersOwnFileIsNeverOverwritten() {
        TempDir dir;
        const auto source = dir.write("build.mdb", "template");
        const auto target = dir.write("QLM4.mdb", "edited by the user");
        // A target that already exists still counts as success, and its contents stay untouched.
        QVERIFY(DataFolder::provideTemplate(dir.path(), {source}));
        QCOMPARE(contents(target), std::string("edited by the user"));
    }

    void anInstalledProgramLooksBesideItselfAndNeverIntoTheBuild() {
        // For a program at …/bin/qlm, the first candidate is …/share/qlm/QLM4.mdb beside it. No
        // candidate may lie in the folder of the build tree's template database.
        const auto sources = DataFolder::templateSources("/stage/opt/qlm/bin/qlm");
        QVERIFY(!sources.empty());
        QCOMPARE(sources.front(), fs::path("/stage/opt/qlm/share/qlm/QLM4.mdb"));
        for (const auto& source : sources)
            QVERIFY2(source.parent_path() != qlm::test::templateDatabase().parent_path(), source.c_str());

        TempDir dir;
        const auto found = dir.write("found.mdb", "template");
        // findTemplate returns the first path that exists, or an empty path when none does.
        QCOMPARE(DataFolder::findTemplate({dir.file("missing.mdb"), found}), found);
        QCOMPARE(DataFolder::findTemplate({dir.file("missing.mdb")}), fs::path());
    }

    void noSourceIsReported() {
        TempDir dir;
        QVERIFY(!DataFolder::provideTemplate(dir.file("data"), {dir.file("missing.mdb")}));
        QVERIFY(!fs::exists(dir.file("data") / "QLM4.mdb"));
    }
};

QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
