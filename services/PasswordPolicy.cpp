/*
 * Judges a password by its characters, length and commonness, and returns the first reason found
 * to refuse it. The text is checked as UTF-8 before anything else, because the decoder behind the
 * per-character tests reads on without bounds checks. One pass then counts code points and looks
 * for control characters and all-space text; the list lookup comes last and takes the password as
 * a whole.
 */
#include "services/PasswordPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "services/TreeLimits.h"

namespace services {

namespace {

// The most common passwords of eight characters or more in published breach
// lists; shorter ones are refused by the length rule already.
constexpr std::array<std::string_view, 64> CommonPasswords = {
    "00000000",   "11111111",    "11223344",  "12121212",  "12341234",  "12344321",  "12345678",   "123456789",
    "1234567890", "123123123",   "1234qwer",  "147258369", "159753123", "1q2w3e4r",  "1q2w3e4r5t", "1qaz2wsx",
    "55555555",   "66666666",    "777777777", "789456123", "87654321",  "88888888",  "987654321",  "99999999",
    "aaaaaaaa",   "abc12345",    "abcd1234",  "abcdefgh",  "admin123",  "asdfasdf",  "asdfghjk",   "asdfghjkl",
    "baseball",   "changeme",    "computer",  "football",  "iloveyou",  "iloveyou1", "internet",   "jennifer",
    "letmein1",   "letmein123",  "michelle",  "monkey123", "p@ssw0rd",  "passw0rd",  "password",   "password1",
    "password12", "password123", "princess",  "q1w2e3r4",  "qwer1234",  "qwerty12",  "qwerty123",  "qwertyui",
    "qwertyuiop", "starwars",    "sunshine",  "superman",  "trustno1",  "welcome1",  "whatever",   "zaq12wsx",
};

// The code point starting at `text[i]` (the text is valid UTF-8); advances i.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For 0xC3
    // 0xA9, one byte follows, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    const std::size_t extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    std::uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    i += extra + 1;
    return code;
}

// Unicode's White_Space property.
bool IsWhiteSpace(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Unicode's control characters (general category Cc).
bool IsControl(std::uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Matches the whole password after lowering its case, so "PassWord1" is found but "password1!" is
// not. Entries in the list must be in lower case to be matched.
bool IsCommon(std::string_view password) {
    std::string lower(password);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(CommonPasswords.begin(), CommonPasswords.end(), lower) != CommonPasswords.end();
}

}  // namespace

Status CheckPasswordPolicy(std::string_view password, std::size_t minLength) {
    if (!IsValidUtf8(password)) {
        return Status::Error(ErrorCode::WeakPassword, "Password contains characters that cannot be used.");
    }
    std::size_t characters = 0;
    bool onlySpace = true;
    // NextCodePoint moves i by one to four bytes while the count rises by one, so eight two-byte
    // letters count as 8, not 16.
    for (std::size_t i = 0; i < password.size(); ++characters) {
        const std::uint32_t c = NextCodePoint(password, i);
        // Nobody types them, a form may drop or change them, and eight NULs
        // would pass the length rule.
        if (IsControl(c)) {
            return Status::Error(ErrorCode::WeakPassword,
                                 "Password contains control characters (tabs, line breaks, NUL ...); use letters, "
                                 "digits, spaces and symbols.");
        }
        // One character that is not a space clears the flag for good.
        onlySpace = IsWhiteSpace(c) && onlySpace;
    }
    if (characters < minLength) {
        return Status::Error(ErrorCode::WeakPassword,
                             "Password should be at least " + std::to_string(minLength) + " characters.");
    }
    // An empty password leaves the flag set too, so it is refused here even when minLength is 0.
    if (onlySpace) {
        return Status::Error(ErrorCode::WeakPassword, "Password should not be only spaces.");
    }
    if (IsCommon(password)) {
        return Status::Error(ErrorCode::WeakPassword, "Password is too common. Choose one that is harder to guess.");
    }
    return Status::Ok();
}

}  // namespace services
