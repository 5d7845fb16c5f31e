#pragma once

#include <optional>
#include <string>

namespace qlm::test {

// Switches the C library to a locale whose decimal mark is a comma (de_DE.UTF-8 as scripts/install-deps
// generates it, or another one present), as a desktop session with such a locale and Qt's start-up would,
// and back to the previous locale when it goes.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when no comma-decimal locale is installed; the test should then be skipped.
    bool active() const { return active_; }
    const std::string& name() const { return name_; }

private:
    void restore();

    std::optional<std::string> previousLcAll_;
    std::string previous_;
    std::string name_;
    bool active_ = false;
};

} // namespace qlm::test
