/*
 * Benchmarks two SettingsFile uses on a generated INI file written into a temporary folder: a
 * repeated lookup in a file of 1000 keys, and a batched rewrite of one 100-key bank section. Each
 * run reads one setting before the timed loop, so the loop times only the later calls.
 */
#include "settings/SettingsFile.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds one INI section as a header line, then `keys` lines of the form "k=freq,AM,0,channel k"
// with freq = 26965 + 10k, then a blank line. For example, key 3 gives "3=26995,AM,0,channel 3".
std::string section(const std::string& name, int keys) {
    std::string text = "[" + name + "]\n";
    for (int k = 0; k < keys; ++k)
        text += std::to_string(k) + "=" + std::to_string(26965 + 10 * k) + ",AM,0,channel " +
                std::to_string(k) + "\n";
    return text + "\n";
}

void BM_ReadSettingUnchanged1000Keys(benchmark::State& state) {
    qlm::test::TempDir dir;
    std::string text;
    for (int s = 0; s < 10; ++s)
        text += section("SECTION " + std::to_string(s), 100);
    qlm::SettingsFile settings(dir.write("QLM4.INI", text));
    // This is the first read, done before timing. The loop below then asks with a lower-case
    // section name and a leading blank on the key.
    settings.ReadSetting("SECTION 5", "50", "", 50);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.ReadSetting("section 5", " 50", "", 50));
}
BENCHMARK(BM_ReadSettingUnchanged1000Keys);

// Saving a bank: the section goes and its 100 channels are written again, in one replacement of the file.
void BM_BankSaveBatch(benchmark::State& state) {
    qlm::test::TempDir dir;
    std::string text = section("CONFIG", 20) + section("PRESETS", 10);
    for (int b = 1; b <= 9; ++b)
        text += section("BANK " + std::to_string(b), 100);
    qlm::SettingsFile settings(dir.write("QLM4.INI", text));
    settings.ReadSetting("BANK 1", "1", "", 50);
    int round = 0;
    for (auto _ : state) {
        // Cycles through BANK 1 to BANK 9: round 0 gives BANK 1, round 8 gives BANK 9, and round 9
        // gives BANK 1 again.
        const std::string bank = "BANK " + std::to_string(1 + round++ % 9);
        settings.beginBatch();
        settings.DeleteSettingsSection(bank);
        for (int k = 0; k < 100; ++k)
            settings.WriteSetting(bank, std::to_string(k), "27" + std::to_string(k) + ",FM,1,saved");
        // A failed commit stops the run and reports the settings' own error text, so a broken save
        // is never timed.
        if (!settings.commitBatch())
            state.SkipWithError(settings.error().c_str());
    }
}
BENCHMARK(BM_BankSaveBatch)->Unit(benchmark::kMillisecond);

} // namespace
