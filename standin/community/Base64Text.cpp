/*
 * Turns bytes into Base64 text and back, working on groups of six bits. Encoding takes three bytes
 * at a time and pads the tail; decoding collects bits in a buffer and gives out a byte as soon as
 * eight are there.
 */
#include "standin/community/Base64Text.h"

#include <array>
#include <cstdint>

namespace standin {

namespace {

const char* const Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}

std::string Base64Text::encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to uint8_t matter: where char is signed, a byte above 127 would otherwise
        // spread its sign over the higher bits.
        std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) | (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        out += Alphabet[(n >> 6) & 63];
        out += Alphabet[n & 63];
    }
    // One byte left gives two characters and "==", two bytes give three characters and "=".
    if (i < bytes.size()) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Text::decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t')
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int value = valueOf(c);
        if (value < 0 || padding)
            return std::nullopt;
        // The buffer is never cleared: old bits shift out at the top, and only the lowest `bits`
        // bits still count. For "TWE=", T and W give 12 bits, so byte 77 goes out and 4 bits stay;
        // E makes 10, so byte 97 goes out and 2 stay.
        buffer = (buffer << 6) | std::uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((buffer >> bits) & 0xFF);
        }
    }
    // Six bits left over cannot end a Base64 text.
    if (bits >= 6)
        return std::nullopt;
    return out;
}

}
