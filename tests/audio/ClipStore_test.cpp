/*
 * Checks audio::ClipStore, which names clip files by UTC start time and tag under a root folder,
 * creates them, and deletes the oldest to stay under a byte cap. The naming test needs no real
 * folder, so its root need not exist; the other tests work in a temporary folder. The cap test
 * shows the order of calls the store expects: scan() counts what is on disk, added() reports a
 * clip made after the scan, and keepWithin() deletes oldest first and returns what it deleted.
 */
#include "audio/ClipStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace qlm::test {
namespace {

namespace fs = std::filesystem;
using audio::ClipStore;

TEST(ClipStore, NamesByUtcStartAndTag) {
    const ClipStore store{"/clips"};
    struct Case {
        std::int64_t startMs;
        const char* tag;
        const char* path;
    };
    // Each path has a day folder, then the time with hyphens for colons and milliseconds kept. The
    // space and slash in "CB 9/x" each become an underscore, an empty tag becomes "untagged", and
    // -1 ms lands one millisecond before midnight in the previous day's folder.
    const Case cases[] = {
        {0, "27.405", "/clips/1970-01-01/1970-01-01T00-00-00.000Z_27.405.flac"},
        {1'797'000'000'123, "27.255", "/clips/2026-12-11/2026-12-11T14-40-00.123Z_27.255.flac"},
        {86'399'999, "CB 9/x", "/clips/1970-01-01/1970-01-01T23-59-59.999Z_CB_9_x.flac"},
        {-1, "", "/clips/1969-12-31/1969-12-31T23-59-59.999Z_untagged.flac"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.pathFor(c.startMs, c.tag), fs::path(c.path)) << c.tag;
}

TEST(ClipStore, MakesNewFilesOnlyAndNeverThroughALink) {
    TempDir dir;
    ClipStore store{dir.file("clips")};
    const fs::path clip = store.pathFor(0, "27.405");
    std::string error;
    const int fd = store.create(clip, error);
    ASSERT_GE(fd, 0) << error;
    ::close(fd);
    // A second create of the same path must fail rather than open the existing clip.
    EXPECT_LT(store.create(clip, error), 0); // already there
    const fs::path link = store.pathFor(1000, "27.405");
    // The link points at an existing file, so a create that followed it would write outside the
    // store.
    fs::create_symlink(dir.write("elsewhere", "keep"), link);
    EXPECT_LT(store.create(link, error), 0);
    EXPECT_NE(error.find(link.string()), std::string::npos) << error;
}

// Three 400'000-byte clips total 1'200'000, over the cap of 1 << 20 = 1'048'576. Deleting only the
// oldest leaves 800'000. The 900'000-byte notes file has no clip name, so it is never counted.
TEST(ClipStore, TheCapDeletesTheOldestAndKeepsTheNewest) {
    TempDir dir;
    ClipStore store{dir.file("clips")};
    const auto make = [&](std::int64_t ms, std::size_t bytes) {
        const fs::path path = store.pathFor(ms, "27.255");
        fs::create_directories(path.parent_path());
        // dir.write takes a path relative to the temporary folder, so the clip path is made
        // relative to it first.
        dir.write(fs::relative(path, dir.path()).string(), std::string(bytes, 'x'));
        return path;
    };
    const fs::path oldest = make(0, 400'000);                           // 1970-01-01
    const fs::path older = make(86'400'000, 400'000);                   // 1970-01-02
    const fs::path newer = make(2 * 86'400'000, 400'000);               // 1970-01-03
    dir.write("clips/1970-01-03/notes.txt", std::string(900'000, 'n')); // not a clip: never counted
    store.scan();
    EXPECT_EQ(store.totalBytes(), 1'200'000);
    const auto deleted = store.keepWithin(1 << 20);
    EXPECT_EQ(deleted, std::vector<fs::path>{oldest});
    EXPECT_FALSE(fs::exists(oldest.parent_path())); // its day folder went with it
    EXPECT_TRUE(fs::exists(older));
    const fs::path newest = make(3 * 86'400'000, 2'000'000);
    // added() counts a clip made after scan(), so keepWithin() sees 2'800'000 bytes without a new
    // scan. Deleting older and newer leaves 2'000'000, still over the cap, but the newest clip is
    // kept.
    store.added(newest);
    EXPECT_EQ(store.keepWithin(1 << 20), (std::vector<fs::path>{older, newer}));
    EXPECT_TRUE(fs::exists(newest)); // alone above the cap, and kept
}

} // namespace
} // namespace qlm::test
