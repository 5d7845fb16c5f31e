/*
 * Switches the C library to the first listed locale whose decimal mark is a comma, going through
 * the LC_ALL variable and setlocale(LC_ALL, "") as a session start does. The earlier LC_ALL value
 * and the earlier C locale name are kept so that restore can put both back.
 */
#include "support/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <optional>

namespace qlm::test {

namespace {

std::optional<std::string> environmentLcAll() {
    const char* value = std::getenv("LC_ALL");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

CommaLocale::CommaLocale() : previousLcAll_(environmentLcAll()) {
    const char* current = std::setlocale(LC_ALL, nullptr);
    previous_ = current ? current : "C";
    // LC_ALL, then setlocale(LC_ALL, ""): what the session sets and what Qt's start-up does with it.
    for (const char* candidate : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8", "de_DE"}) {
        ::setenv("LC_ALL", candidate, 1);
        if (std::setlocale(LC_ALL, "") && *std::localeconv()->decimal_point == ',') {
            name_ = candidate;
            active_ = true;
            return;
        }
    }
    // No candidate gave a comma, so the last setenv and setlocale are undone here; active_ stays
    // false and the destructor then does nothing.
    restore();
}

CommaLocale::~CommaLocale() {
    if (active_)
        restore();
}

void CommaLocale::restore() {
    if (previousLcAll_)
        ::setenv("LC_ALL", previousLcAll_->c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    std::setlocale(LC_ALL, previous_.c_str());
}

} // namespace qlm::test
