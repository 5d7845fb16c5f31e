/*
 * Times a channel table's export to CSV and its import back into a second database, on 100,000
 * records. Both benchmarks share one set of files, built on first use by files(), so the large
 * source database is made only once per run.
 */
#include "channels/ChannelTransfer.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using qlm::ChannelTransfer;
using qlm::TransferResult;

constexpr int kRecords = 100'000;

struct Files {
    qlm::test::TempDir dir;
    std::string source = qlm::test::makeLargeDatabase(dir.file("source.mdb"), kRecords).string();
    std::string target = qlm::test::makeDatabase(dir.file("target.mdb"), {}).string();
    std::string csv = dir.file("table.csv").string();
};

Files& files() {
    static Files made;
    return made;
}

void check(benchmark::State& state, const TransferResult& result) {
    if (!result.ok)
        state.SkipWithError(result.message.c_str());
}

// The whole table read from its file and written as a CSV file.
void ExportTable(benchmark::State& state) {
    const ChannelTransfer transfer;
    for (auto _ : state)
        check(state, transfer.exportTable(files().source, files().csv));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ExportTable)->Unit(benchmark::kMillisecond);

// The CSV file read, every row checked and the table replaced in one transaction.
void ImportTable(benchmark::State& state) {
    const ChannelTransfer transfer;
    // Exported before the loop so that the CSV exists even when this benchmark runs without
    // ExportTable running first.
    check(state, transfer.exportTable(files().source, files().csv));
    for (auto _ : state)
        check(state, transfer.importTable(files().csv, files().target, false));
    // Each import replaces the table, so after any number of iterations the target should hold
    // exactly kRecords rows.
    if (qlm::test::tableRows(files().target).size() != kRecords)
        state.SkipWithError("the import lost records");
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ImportTable)->Unit(benchmark::kMillisecond);

} // namespace
