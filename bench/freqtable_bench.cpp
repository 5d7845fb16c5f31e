/*
 * Times lookups, stepping and opening on a frequency table of 10,000 to 200,000 records, and how
 * fast it refuses a file whose table is an endless view. database() builds each size once and
 * caches it, and spread() gives every benchmark the same 1024 record numbers, so runs compare. The
 * find benchmarks check after their loop that the last find left the table on the record it asked
 * for.
 */
#include "freqdb/FreqTable.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using qlm::FreqTable;
using qlm::test::ScriptedPrompter;

// One database per size for the whole run; making 100,000 records takes longer than measuring them.
const std::string& database(int records) {
    static qlm::test::TempDir dir;
    static std::map<int, std::string> made;
    // operator[] inserts an empty path for a size not seen before, and that empty path is what
    // marks it as not yet made.
    auto& path = made[records];
    if (path.empty())
        path = qlm::test::makeLargeDatabase(dir.file(std::to_string(records) + ".mdb"), records).string();
    return path;
}

// Record numbers spread over the whole table, the same on every run.
std::vector<int> spread(int records) {
    // The fixed seed makes the 1024 picks the same on every run.
    std::mt19937 random(4);
    std::uniform_int_distribution<int> pick(0, records - 1);
    std::vector<int> picked(1024);
    for (int& i : picked)
        i = pick(random);
    return picked;
}

void openOrSkip(benchmark::State& state, FreqTable& table, int records) {
    // A table that opens but holds a different count is treated as a failure too, so a database of
    // the wrong size is caught.
    if (!table.open(database(records)) || table.recordCount() != static_cast<std::size_t>(records))
        state.SkipWithError("the database did not open");
}

void FindFirstByTag(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    ScriptedPrompter prompter;
    FreqTable table(prompter);
    openOrSkip(state, table, records);
    std::vector<std::string> tags;
    for (int i : spread(records))
        tags.push_back(qlm::test::tagOfLargeRecord(i));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.FindFirstByTag(tags[next]));
        next = (next + 1) % tags.size();
    }
    // next has moved one past the last tag looked up, so the index steps back one and wraps; after
    // 1024 iterations next is 0 and the check uses tags[1023].
    if (table.TextFREQ() != tags[(next + tags.size() - 1) % tags.size()])
        state.SkipWithError("a find missed");
}

void FindFirstByCode(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    ScriptedPrompter prompter;
    FreqTable table(prompter);
    openOrSkip(state, table, records);
    std::vector<std::int16_t> codes;
    for (int i : spread(records))
        codes.push_back(static_cast<std::int16_t>(i % 30000)); // the codes makeLargeDatabase gives
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.FindFirstByCode(codes[next]));
        next = (next + 1) % codes.size();
    }
    // The same check by code: the current record's ASCII text should be the decimal form of the
    // last code asked for.
    if (table.textASCII() != std::to_string(codes[(next + codes.size() - 1) % codes.size()]))
        state.SkipWithError("a find missed");
}

void MoveNext(benchmark::State& state) {
    ScriptedPrompter prompter;
    FreqTable table(prompter);
    openOrSkip(state, table, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // At the end of the table it rewinds, so each iteration times one step forward, with an
        // occasional MoveFirst.
        if (table.isEOF())
            table.MoveFirst();
        benchmark::DoNotOptimize(table.MoveNext());
    }
}

void Open(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    // Built before the loop so that making the database is never timed.
    database(records);
    ScriptedPrompter prompter;
    for (auto _ : state) {
        FreqTable table(prompter);
        openOrSkip(state, table, records);
        state.PauseTiming(); // closing is not part of opening
        table.close();
        state.ResumeTiming();
    }
}

// A file whose "QLM4DX Freq" is an endless recursive view with INSTEAD OF triggers: the time to refuse it.
void RefuseEndlessView(benchmark::State& state) {
    static qlm::test::TempDir dir;
    const auto file = dir.file("view.mdb");
    // The file is made only once; later runs reuse it from the static directory.
    if (!std::filesystem::exists(file))
        qlm::test::execSql(file, R"(CREATE TABLE other (x);
            CREATE VIEW "QLM4DX Freq" (ASCII, FREQ, "CHANNEL ID", LOCK_OUT) AS
              WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i, 'x', 'y', 0 FROM n;
            CREATE TRIGGER feed INSTEAD OF INSERT ON "QLM4DX Freq"
              BEGIN INSERT INTO "QLM4DX Freq" VALUES (new.ASCII + 1, 'x', 'y', 0); END;)");
    ScriptedPrompter prompter;
    FreqTable table(prompter);
    for (auto _ : state) {
        if (table.open(file.string()))
            state.SkipWithError("the view opened");
    }
}

BENCHMARK(FindFirstByTag)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindFirstByCode)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveNext)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Open)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(RefuseEndlessView)->Unit(benchmark::kMicrosecond);

} // namespace
