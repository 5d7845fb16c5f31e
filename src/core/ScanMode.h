#pragma once

#include <cstdint>

namespace qlm {

// What the scanner is doing; one mode at a time, each of the SCAN, SEEK and MEMO SCAN buttons switching
// the others off. The scanner owns it (`ScanOn`, `SeekOn`, `MemoScanOn` of old).
enum class ScanMode : std::uint8_t { None, Scan, Seek, MemoScan };

} // namespace qlm
