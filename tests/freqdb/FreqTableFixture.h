#pragma once

#include "freqdb/FreqTable.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace qlm::test {

// Five records; tag 27.015 and code 10 each stand twice, and one tag holds an apostrophe.
inline const std::vector<Row> kFiveRows = {
    {10, "27.005", "A", false}, {20, "27.015", "B", true},  {10, "27.025", "C", false},
    {30, "27.015", "D", false}, {40, "27.0'5", "E", false},
};

class FreqTableFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(table.open(file.string())); }

    // Puts the cursor on the record with the given id, the way an operator would walk to it.
    void walkTo(const std::string& id) {
        table.MoveFirst();
        while (!table.isEOF() && table.textCHNL() != id)
            table.MoveNext();
        ASSERT_EQ(table.textCHNL(), id);
    }

    TempDir dir;
    ScriptedPrompter prompter;
    std::filesystem::path file = makeDatabase(dir.file("five.mdb"), kFiveRows);
    FreqTable table{prompter};
};

} // namespace qlm::test
