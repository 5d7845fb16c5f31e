// The DECIMAL box's code rules: whatever the text, a code comes back only when the text is exactly a
// 16-bit integer with blanks around it, and printing that code reads back as the same code.
#include "core/TextNumber.h"
#include "freqdb/CodeText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto code = qlm::codeOfText(text);
    if (!code)
        return 0;
    // A code read from text is what the lenient rules read from it too (they pass over blanks, not tabs).
    if (text.find('\t') == std::string_view::npos && qlm::numericValue(text) != *code)
        std::abort();
    const std::string printed = qlm::plainNumberText(*code);
    if (qlm::codeOfText(printed) != code || qlm::codeOfText(" " + printed + "\t") != code)
        std::abort();
    if (qlm::codeOfInteger(*code) != code || qlm::codeOfReal(*code) != code)
        std::abort();
    return 0;
}
