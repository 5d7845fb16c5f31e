// The settings file read, written and read again: whatever the file holds, a key written reads back as
// written, every other key keeps its value, a fresh reader of the file agrees, and a refused write leaves
// the file as it was.
#include "FuzzFolder.h"
#include "settings/SettingsFile.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Probe {
    const char* section;
    const char* key;
};

constexpr std::array<Probe, 6> kProbes = {{{"CONFIG", "LAST_FREQ"},
                                           {"CONFIG", "MDB Filename"},
                                           {"PRESETS", "PRESET_1"},
                                           {"BANK 1", "0"},
                                           {"BANK 1", "99"},
                                           {"LINK", "TYPE"}}};
constexpr int kCapacity = 1 << 16;

std::array<std::string, kProbes.size()> readAll(qlm::SettingsFile& settings) {
    std::array<std::string, kProbes.size()> values;
    for (std::size_t i = 0; i < kProbes.size(); ++i)
        values[i] = settings.ReadSetting(kProbes[i].section, kProbes[i].key, "\x01missing", kCapacity);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = qlm::fuzz::folder() / "QLM4.INI";
    qlm::fuzz::writeFile(file, bytes);

    qlm::SettingsFile settings(file);
    const auto before = readAll(settings);
    const std::size_t target = size % kProbes.size();
    const std::string value = "v" + std::to_string(size);
    if (!settings.WriteSetting(kProbes[target].section, kProbes[target].key, value)) {
        if (qlm::fuzz::readFile(file) != bytes)
            std::abort();
        return 0;
    }
    auto expected = before;
    expected[target] = value;
    if (readAll(settings) != expected)
        std::abort();
    qlm::SettingsFile again(file);
    if (readAll(again) != expected)
        std::abort();
    return 0;
}
