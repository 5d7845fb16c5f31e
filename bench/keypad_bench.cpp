// A keypad bank edit end to end: the save of the whole section, the reload and the tune of the slot,
// on a settings file that holds all nine banks.
#include "keypad/Keypad.h"
#include "support/ControllerRig.h"

#include <benchmark/benchmark.h>

namespace qlm::test {
namespace {

using Rig = ControllerRig;

void fillNineBanks(SettingsFile& settings) {
    settings.beginBatch();
    for (int bank = 1; bank <= 9; ++bank)
        for (int slot = 0; slot < 100; ++slot)
            settings.WriteSetting("BANK " + std::to_string(bank), std::to_string(slot), "27.405");
    for (int n = 1; n <= 10; ++n)
        settings.WriteSetting("PRESETS", "PRESET_" + std::to_string(n), "30");
    settings.commitBatch();
}

void BM_KeypadEdit(benchmark::State& state) {
    Rig rig;
    rig.openTemplate();
    fillNineBanks(rig.settings);
    rig.c.bank.comboGROUP();
    rig.typeFrequency("27.255");
    const auto mode = state.range(0) == 0   ? Keypad::kStore
                      : state.range(0) == 1 ? Keypad::kInsert
                                            : Keypad::kDelete;
    for (auto _ : state) {
        rig.c.panel.KeyPadCAPTION.set(std::string(mode));
        rig.c.panel.TextBuilder1.set("42");
        rig.c.keypad.enter();
    }
    state.SetLabel(std::string(mode));
}
BENCHMARK(BM_KeypadEdit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qlm::test
