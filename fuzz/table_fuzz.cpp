// The table open over any bytes: opening, reading every record and closing never change the file, and a
// file that opens hands back its records.
#include "FuzzFolder.h"
#include "freqdb/SqliteFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = qlm::fuzz::folder() / "fuzz.mdb";
    for (const char* side : {"-journal", "-wal", "-shm"})
        std::filesystem::remove(file.string() + side);
    qlm::fuzz::writeFile(file, bytes);
    {
        qlm::SqliteFile table;
        if (table.open(file.string())) {
            std::int64_t first = -1;
            std::size_t count = 0;
            table.load([&](std::int64_t rowid, qlm::FreqRecord&&) {
                if (count++ == 0)
                    first = rowid;
            });
            if (count > 0 && !table.read(first))
                std::abort();
        }
    }
    if (qlm::fuzz::readFile(file) != bytes)
        std::abort();
    return 0;
}
