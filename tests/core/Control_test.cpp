/*
 * Checks that a control takes only one click or select handler: a second registration throws
 * std::logic_error, and the first handler stays in place and still runs.
 */
#include "core/BankList.h"
#include "core/Control.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qlm {
namespace {

TEST(Control, ASecondHandlerRegistrationIsRefused) {
    Revision revision;
    CheckBox box(revision);
    int first = 0;
    box.onClick([&first] { ++first; });
    EXPECT_THROW(box.onClick([] {}), std::logic_error);
    box.set(true);
    EXPECT_EQ(first, 1); // the first handler still runs

    BankList list(revision, "");
    list.onSelect([] {});
    EXPECT_THROW(list.onSelect([] {}), std::logic_error);
}

} // namespace
} // namespace qlm
