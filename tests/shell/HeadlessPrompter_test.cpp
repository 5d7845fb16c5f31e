/*
 * Checks that HeadlessPrompter answers every prompt without an operator and writes what it says to
 * the stream it is given, one "qlm: " line per message, with the message's line breaks turned into
 * single spaces. The second constructor argument is a template database path that openFile may
 * offer once. running() and boardAnswered() change how later messages are answered and logged.
 */
#include "shell/HeadlessPrompter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qlm {
namespace {

// Before running() an Ok or OkCancel question is answered Ok. A lone Ok is logged, while the
// OkCancel welcome is silent. After running(), OkCancel is answered Cancel and the reason is
// logged.
TEST(HeadlessPrompter, AnswersEveryQuestionWithoutAnOperatorOnOneLineEach) {
    struct Case {
        Buttons buttons;
        bool running;
        Answer answer;
        std::string logged; // empty: nothing is said
    };
    const Case cases[] = {
        {Buttons::Ok, false, Answer::Ok, "qlm: Not a valid QLM Database file! The file does not exist.\n"},
        // The welcome and the offer to quit: the way to the template, and the end when nothing opens.
        {Buttons::OkCancel, false, Answer::Ok, ""},
        // Once running, nothing is deleted or cleared without an operator.
        {Buttons::OkCancel, true, Answer::Cancel,
         "qlm: Not a valid QLM Database file! The file does not exist. Answered Cancel: no operator.\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream log;
        HeadlessPrompter prompter(log, "");
        if (c.running)
            prompter.running();
        EXPECT_EQ(
            prompter.message("Not a valid QLM Database file!\n\nThe file does not exist.", c.buttons, "QLM"),
            c.answer);
        EXPECT_EQ(log.str(), c.logged);
    }
}

// A boardAnswered with no missing board logs nothing. Each missing-hardware message is answered
// Retry, but only the first is logged. takeBoardMissing reports true once per message and then
// false. Only the first boardAnswered after an outage is logged.
TEST(HeadlessPrompter, TellsTheMissingBoardOnceAndAgainWhenItAnswers) {
    std::ostringstream log;
    HeadlessPrompter prompter(log, "");
    prompter.boardAnswered();
    EXPECT_EQ(log.str(), "");
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_EQ(prompter.message("QLM Can not find Hardware!", Buttons::RetryCancel, "QLM"), Answer::Retry);
        EXPECT_TRUE(prompter.takeBoardMissing());
        EXPECT_FALSE(prompter.takeBoardMissing());
    }
    prompter.boardAnswered();
    prompter.boardAnswered();
    EXPECT_EQ(log.str(), "qlm: QLM Can not find Hardware! Trying again every second.\n"
                         "qlm: The board answers again.\n");
}

// openFile offers the template only when the dialog's third field is empty, and only once.
// Otherwise it returns nothing and gaveUp turns true.
TEST(HeadlessPrompter, OffersTheTemplateOnceThenGivesUp) {
    std::ostringstream log;
    HeadlessPrompter prompter(log, "/data/qlm/QLM4.mdb");
    EXPECT_EQ(prompter.openFile({"", "mdb", "/old.mdb"}), std::nullopt) << "a named table is not replaced";
    EXPECT_TRUE(prompter.gaveUp());

    HeadlessPrompter firstStart(log, "/data/qlm/QLM4.mdb");
    EXPECT_EQ(firstStart.openFile({"", "mdb", ""}), "/data/qlm/QLM4.mdb");
    EXPECT_FALSE(firstStart.gaveUp());
    EXPECT_EQ(firstStart.openFile({"", "mdb", ""}), std::nullopt) << "the template did not open";
    EXPECT_TRUE(firstStart.gaveUp());

    std::ostringstream noTemplate;
    HeadlessPrompter without(noTemplate, "");
    EXPECT_EQ(without.openFile({"", "mdb", ""}), std::nullopt);
    EXPECT_TRUE(without.gaveUp());
    // The single newline sits at the very end, so giving up without a template writes exactly one
    // non-empty line.
    EXPECT_EQ(noTemplate.str().find('\n'), noTemplate.str().size() - 1) << noTemplate.str();
}

} // namespace
} // namespace qlm
