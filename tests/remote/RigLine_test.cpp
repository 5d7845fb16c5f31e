/*
 * Checks three parts of the remote rig protocol with table-driven gtest cases. parseRigLine splits
 * one text line into a RigLine. LineReader assembles newline-ended lines from byte chunks under a
 * length cap. tagHertz and hertzTag convert between megahertz tags and hertz text. A failing row
 * is named by its text through SCOPED_TRACE or the streamed message. The LineReader test drives
 * one reader through a fixed sequence of calls, so each step depends on the state the step before
 * left behind.
 */
#include "remote/LineReader.h"
#include "remote/RigFrequency.h"
#include "remote/RigLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qlm::remote {
namespace {

// One expected parse: the kind, then the RigLine fields, which are compared only when the kind is
// not Nothing.
struct LineCase {
    std::string text;
    LineKind kind;
    bool extended;
    char separator;
    bool longForm;
    std::string command;
    std::vector<std::string> args;
};

TEST(RigLineTest, TakesShortAndLongFormsPrefixesAndArguments) {
    // Blanks, tabs and a trailing CR are dropped. A '+', ';' or '|' prefix sets extended; the
    // separator is '\n' for '+' and the prefix character otherwise. A backslash marks the long
    // form, and blank or '#' lines are Nothing. Names such as "fm" are not checked against any
    // list, and arbitrary bytes, NUL included, pass through as the command.
    const std::vector<LineCase> cases = {
        {"f", LineKind::Request, false, '\n', false, "f", {}},
        {"F 27405000", LineKind::Request, false, '\n', false, "F", {"27405000"}},
        {"  M\tAM  6000 \r", LineKind::Request, false, '\n', false, "M", {"AM", "6000"}},
        {"\\set_freq 27405000.000000", LineKind::Request, false, '\n', true, "set_freq", {"27405000.000000"}},
        {"+\\get_freq", LineKind::Request, true, '\n', true, "get_freq", {}},
        {"+f", LineKind::Request, true, '\n', false, "f", {}},
        {";m", LineKind::Request, true, ';', false, "m", {}},
        {"+|l STRENGTH", LineKind::Request, true, '|', false, "l", {"STRENGTH"}},
        {"_", LineKind::Request, false, '\n', false, "_", {}},
        {"e ", LineKind::Request, false, '\n', false, "e", {}},
        {"fm", LineKind::Request, false, '\n', false, "fm", {}}, // no command of that name
        {"get_freq", LineKind::Request, false, '\n', false, "get_freq", {}},
        {"+", LineKind::Request, true, '\n', false, "", {}},
        {"\\", LineKind::Request, false, '\n', true, "", {}},
        {"", LineKind::Nothing, false, '\n', false, "", {}},
        {" \t\r", LineKind::Nothing, false, '\n', false, "", {}},
        {"# a comment", LineKind::Nothing, false, '\n', false, "", {}},
        {std::string("\x01\xff\x00z", 4),
         LineKind::Request,
         false,
         '\n',
         false,
         std::string("\x01\xff\x00z", 4),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line: " + c.text);
        RigLine line;
        // A wrong kind ends the whole test here, rather than comparing the fields of a line that
        // did not parse.
        ASSERT_EQ(parseRigLine(c.text, line), c.kind);
        if (c.kind == LineKind::Nothing)
            continue;
        EXPECT_EQ(line.extended, c.extended);
        EXPECT_EQ(line.separator, c.separator);
        EXPECT_EQ(line.longForm, c.longForm);
        EXPECT_EQ(line.command, c.command);
        EXPECT_EQ(line.args, c.args);
    }
}

TEST(LineReaderTest, JoinsLinesAcrossChunksAndNeverHoldsMoreThanTheCap) {
    // With a cap of 8, a line of exactly 8 bytes is accepted and a 9-byte line is TooLong.
    LineReader reader(8);
    std::string_view bytes = "get";
    // take consumes from the view what it uses; with no newline in sight it keeps all of it and
    // asks for more.
    EXPECT_EQ(reader.take(bytes), LineReader::Result::NeedMore);
    EXPECT_TRUE(bytes.empty());
    bytes = "_x\nnext\n";
    ASSERT_EQ(reader.take(bytes), LineReader::Result::Line);
    EXPECT_EQ(reader.line(), "get_x");
    // Only the bytes through the first newline are consumed; the rest stays in the view for the
    // next call.
    EXPECT_EQ(bytes, "next\n");
    ASSERT_EQ(reader.take(bytes), LineReader::Result::Line);
    EXPECT_EQ(reader.line(), "next");

    // Nine bytes of one line: reported once, the rest of it dropped up to its newline, then all is well.
    bytes = "12345";
    EXPECT_EQ(reader.take(bytes), LineReader::Result::NeedMore);
    bytes = "6789";
    EXPECT_EQ(reader.take(bytes), LineReader::Result::TooLong);
    // After TooLong nothing is held, and input is discarded until a newline ends the overlong
    // line.
    EXPECT_EQ(reader.pending(), 0u);
    bytes = std::string_view("more junk without end");
    EXPECT_EQ(reader.take(bytes), LineReader::Result::NeedMore);
    EXPECT_EQ(reader.pending(), 0u);
    bytes = "tail\nf\n";
    // This call eats "tail\n", the end of the dropped line, and returns NeedMore although "f\n" is
    // still in the view, so a second call is needed to reach it.
    EXPECT_EQ(reader.take(bytes), LineReader::Result::NeedMore);
    ASSERT_EQ(reader.take(bytes), LineReader::Result::Line);
    EXPECT_EQ(reader.line(), "f");

    // A long line whose newline comes in the same chunk leaves nothing to drop.
    bytes = "0123456789\nv\n";
    // The newline is in the same chunk as the overlong text, so TooLong consumes through it and
    // the next call yields "v" at once.
    EXPECT_EQ(reader.take(bytes), LineReader::Result::TooLong);
    ASSERT_EQ(reader.take(bytes), LineReader::Result::Line);
    EXPECT_EQ(reader.line(), "v");
    bytes = "12345678\n"; // exactly the cap
    ASSERT_EQ(reader.take(bytes), LineReader::Result::Line);
    EXPECT_EQ(reader.line(), "12345678");
}

TEST(RigFrequencyTest, TagsAndHertzMeetAtWholeKilohertz) {
    // "27.4055" gives 27405500 Hz and "27." gives 27000000 Hz. Seven decimals, a sign, a leading
    // point, a letter or an oversized integer part give no value.
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> tags = {
        {"27.405", 27405000}, {"27.4055", 27405500}, {" 27.405 ", 27405000}, {"27", 27000000},
        {"27.", 27000000},    {"0.001", 1000},       {"27.1234567", {}},     {"", {}},
        {"No DATA", {}},      {"-27.405", {}},       {"27.40x", {}},         {".405", {}},
        {"1234567.0", {}},
    };
    for (const auto& [tag, hertz] : tags)
        EXPECT_EQ(tagHertz(tag), hertz) << tag;

    // Hertz must be a whole number of kilohertz, so 27405500 and 27405000.5 are refused. Exponent
    // form is read: 2.7255e7 is 27255000 Hz, giving "27.255". Zero, negatives, a leading blank,
    // trailing letters, nan, inf and 1e300 are refused.
    const std::vector<std::pair<std::string, std::optional<std::string>>> hertz = {
        {"27405000", "27.405"},
        {"27405000.000000", "27.405"},
        {"2.7255e7", "27.255"},
        {"1000", "0.001"},
        {"26965000", "26.965"},
        {"27405500", {}},
        {"27405000.5", {}},
        {"0", {}},
        {"-27405000", {}},
        {"", {}},
        {"27405000x", {}},
        {"nan", {}},
        {"inf", {}},
        {"1e300", {}},
        {" 27405000", {}},
    };
    for (const auto& [text, tag] : hertz)
        EXPECT_EQ(hertzTag(text), tag) << text;
}

} // namespace
} // namespace qlm::remote
