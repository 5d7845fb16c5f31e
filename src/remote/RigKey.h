#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qlm::remote {

// The login of the network rig-control protocol. A client logs in with "\password KEY", where the key is
// the MD5 of the password in lower-case hex, as Hamlib's clients send it. The settings file holds only a
// salted, slow hash of that key: "pbkdf2-sha256$ITERATIONS$SALT$HASH" (hex), never the key or the password.
namespace rigkey {

// The key a client sends for this password.
std::string keyOf(std::string_view password);

// A stored form of the key with a fresh random salt; nullopt when no random bytes can be had.
std::optional<std::string> store(std::string_view key);

// Whether the key matches the stored form. Its time does not depend on how much of the key is right;
// a stored form that cannot be read matches nothing.
bool matches(std::string_view stored, std::string_view key);

} // namespace rigkey
} // namespace qlm::remote
