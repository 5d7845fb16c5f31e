/*
 * keyOf turns a password into the lower-case hex MD5 key a client sends. store derives a
 * PBKDF2-HMAC-SHA256 hash of that key with a fresh salt and writes it with its salt and iteration
 * count. matches splits that form, derives again with the stored salt and count, and compares the
 * hashes. hex writes lower case only and unhex reads lower case only, so what store writes always
 * reads back.
 */
#include "remote/RigKey.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <vector>

namespace qlm::remote::rigkey {

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr int kIterations = 20000; // a few milliseconds a try: cheap for a login, dear for guessing
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

// High nibble first: the byte 0x3c becomes "3c".
std::string hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xf];
    }
    return text;
}

std::optional<std::vector<unsigned char>> unhex(std::string_view text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    // Upper-case digits are rejected like any other character.
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

bool derive(std::string_view key, const std::vector<unsigned char>& salt, int iterations,
            std::array<unsigned char, kHashBytes>& out) {
    // OpenSSL returns 1 on success; any other value counts as a failure.
    return PKCS5_PBKDF2_HMAC(key.data(), static_cast<int>(key.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(),
                             static_cast<int>(out.size()), out.data()) == 1;
}

} // namespace

std::string keyOf(std::string_view password) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // A failed digest yields an empty key rather than a partial one.
    if (EVP_Digest(password.data(), password.size(), digest.data(), &size, EVP_md5(), nullptr) != 1)
        return {};
    return hex(digest.data(), size);
}

std::optional<std::string> store(std::string_view key) {
    std::vector<unsigned char> salt(kSaltBytes);
    // Without random bytes there is no stored form at all.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return std::nullopt;
    std::array<unsigned char, kHashBytes> hash{};
    if (!derive(key, salt, kIterations, hash))
        return std::nullopt;
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + hex(salt.data(), salt.size()) +
           "$" + hex(hash.data(), hash.size());
}

bool matches(std::string_view stored, std::string_view key) {
    // scheme$iterations$salt$hash
    std::array<std::string_view, 4> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The first three parts end at the next '$' and the last takes the rest. A missing '$'
        // fails, and extra ones make the hash part too long.
        const auto end = i + 1 < parts.size() ? stored.find('$') : stored.size();
        if (end == std::string_view::npos)
            return false;
        parts[i] = stored.substr(0, end);
        stored.remove_prefix(std::min(stored.size(), end + 1));
    }
    if (parts[0] != kScheme || parts[2].empty() || parts[3].size() != kHashBytes * 2)
        return false;
    int iterations = 0;
    for (const char c : parts[1]) {
        // Checking before each multiply keeps the count below about 100 million, so the int cannot
        // overflow. An empty count stays 0 and fails below.
        if (c < '0' || c > '9' || iterations > 10'000'000)
            return false;
        iterations = iterations * 10 + (c - '0');
    }
    const auto salt = unhex(parts[2]);
    const auto want = unhex(parts[3]);
    std::array<unsigned char, kHashBytes> hash{};
    if (iterations < 1 || !salt || !want || !derive(key, *salt, iterations, hash))
        return false;
    return CRYPTO_memcmp(hash.data(), want->data(), hash.size()) == 0;
}

} // namespace qlm::remote::rigkey
