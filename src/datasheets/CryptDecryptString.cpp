/*
 * Scrambles text into uppercase hex and back with a 16-bit running key: each byte is XORed with
 * the key's high byte, and the key then advances from the scrambled byte, so both directions feed
 * NextKey the same value and stay in step.
 */
#include "datasheets/CryptDecryptString.h"

#include <cstdint>

#include "model/KeyValues.h"

namespace {

constexpr uint16_t StartKey = 40483;
constexpr uint16_t C1 = 52845;
constexpr uint16_t C2 = 22719;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The key runs on modulo 2^16. Worked out in unsigned arithmetic: the product overflows an int,
// which would be undefined.
uint16_t NextKey(uint8_t c, uint16_t key) {
    return static_cast<uint16_t>((uint32_t{c} + key) * uint32_t{C1} + uint32_t{C2});
}

} // namespace

std::string ScrambleText(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    uint16_t key = StartKey;
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<uint8_t>(static_cast<uint8_t>(ch) ^ (key >> 8));
        key = NextKey(c, key);
        // High nibble first: the byte 0xA7 gives "A7".
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::string UnscrambleText(const std::string& scrambled) {
    // An odd length, a non-hex digit or a result that is not valid UTF-8 all give an empty string.
    if (scrambled.size() % 2 != 0) return {};
    uint16_t key = StartKey;
    std::string out;
    for (size_t i = 0; i < scrambled.size(); i += 2) {
        const int hi = HexDigit(scrambled[i]), lo = HexDigit(scrambled[i + 1]);
        if (hi < 0 || lo < 0) return {};
        const auto c = static_cast<uint8_t>(hi * 16 + lo);
        out += static_cast<char>(c ^ (key >> 8));
        key = NextKey(c, key);
    }
    return IsValidUtf8(out) ? out : std::string();
}
