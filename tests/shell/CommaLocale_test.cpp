#include "core/FixedText.h"
#include "support/CommaLocale.h"
#include "support/ControllerFixture.h"

#include <cstdio>
#include <string>

namespace qlm::test {
namespace {

// A German desktop: the C library reads "2.6" as 2 there unless the program reads numbers its own way.
TEST_F(ControllerFixture, UnderACommaDecimalLocaleStartUpATuneByTagAndShutDownReadPoints) {
    CommaLocale german;
    if (!german.active())
        GTEST_SKIP() << "no comma-decimal locale installed (scripts/install-deps generates de_DE.UTF-8)";
    const auto database = dir.file("freq.mdb");
    makeDatabase(database, {{30, "27.405", "CB CH 40"}});
    // A DECIMAL text with a fraction, as a hand-edited file may hold it: 44.6 goes out as 45.
    execSql(database, R"(INSERT INTO "QLM4DX Freq" VALUES ('44.6', '27.255', 'CB CH 23', 0))");
    settings.WriteSetting("CONFIG", "SCAN_SPEED", "2.6");
    settings.WriteSetting("CONFIG", "LAST_FREQ", "29.6");
    settings.WriteSetting("CONFIG", "MDB Filename", database.string());

    c.startup.load();
    EXPECT_EQ(c.panel.HScroll1.get(), 3) << german.name();
    EXPECT_EQ(c.state.CurCode, 30);
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text1.get(), "27.405");

    typeFrequency("27.255");
    EXPECT_EQ(port.codesWritten().back(), 45);
    EXPECT_EQ(c.panel.Text1.get(), "27.255");
    EXPECT_EQ(c.panel.Text2.get(), "23");
    EXPECT_EQ(c.panel.Caption.get(), "QLM - 27.255");

    ASSERT_TRUE(c.startup.unload());
    EXPECT_EQ(settings.ReadSetting("CONFIG", "SCAN_SPEED", "", 20), "3");
    EXPECT_EQ(settings.ReadSetting("CONFIG", "LAST_FREQ", "", 20), "45");
}

// The tick report's figures are read by scripts/measure: "163,5 ms" would be no number to it.
TEST(CommaLocale, PrintedFiguresKeepThePoint) {
    CommaLocale german;
    if (!german.active())
        GTEST_SKIP() << "no comma-decimal locale installed (scripts/install-deps generates de_DE.UTF-8)";
    char printf[32];
    std::snprintf(printf, sizeof printf, "%.1f", 163.5);
    ASSERT_EQ(std::string(printf), "163,5") << "the locale makes the C library write a comma";
    const std::pair<double, int> figures[] = {{163.5, 1}, {1797191215.173788, 6}, {998.4, 0}};
    const char* written[] = {"163.5", "1797191215.173788", "998"};
    for (std::size_t i = 0; i < std::size(figures); ++i)
        EXPECT_EQ(fixedText(figures[i].first, figures[i].second), written[i]);
}

} // namespace
} // namespace qlm::test
