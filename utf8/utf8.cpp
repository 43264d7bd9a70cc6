/*
 * Checks, decodes and encodes UTF-8. Validation and decoding both rest on match_at, which measures
 * how much of a sequence is right at a position, so they share one definition of validity. decode
 * and to_valid walk the text through decode_at and move one byte forward on failure, while append
 * does the encoding and also writes the replacement character for to_valid.
 */
#include "utf8/utf8.h"

#include <cstring>

namespace utf8 {
namespace {

// How far the bytes at `pos` follow a valid sequence: the length the lead byte asks for (0 when it
// cannot lead one) and how many bytes, the lead included, are right.
struct Match {
    std::size_t need = 0;
    std::size_t good = 0;
};

// The allowed range of the byte after a lead; it excludes overlong forms, surrogates and code points
// above U+10FFFF.
bool second_byte_ok(std::uint8_t lead, std::uint8_t b) {
    // E0 80 and F0 80 would spell values that fit a shorter form, ED A0 would begin the surrogates
    // at D800, and F4 90 would give 0x110000.
    switch (lead) {
        case 0xE0:
            return b >= 0xA0 && b <= 0xBF;
        case 0xED:
            return b >= 0x80 && b <= 0x9F;
        case 0xF0:
            return b >= 0x90 && b <= 0xBF;
        case 0xF4:
            return b >= 0x80 && b <= 0x8F;
        default:
            return b >= 0x80 && b <= 0xBF;
    }
}

// The lead is read without a bounds check, so pos must be below text.size(). For E2 82 followed by
// an ASCII letter the result is need 3, good 2.
Match match_at(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    Match m;
    if (lead < 0x80) {
        m.need = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        m.need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        m.need = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        m.need = 4;
    } else {
        // Continuation bytes, C0 and C1 (which could only lead overlong forms) and F5 upwards end
        // here with both counts at 0.
        return m;
    }
    m.good = 1;
    // The loop ends early on a wrong byte or at the end of the text; validate tells the two apart
    // by position.
    while (m.good < m.need && pos + m.good < text.size()) {
        const std::uint8_t b = byte(pos + m.good);
        const bool ok = m.good == 1 ? second_byte_ok(lead, b) : (b & 0xC0) == 0x80;
        if (!ok) break;
        ++m.good;
    }
    return m;
}

}  // namespace

std::optional<Error> validate(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Most texts are ASCII: skip eight such bytes at a time.
        while (i + 8 <= text.size()) {
            std::uint64_t word;
            // Copying avoids an unaligned read, and the mask tests the top bit of each byte, so
            // byte order does not matter.
            std::memcpy(&word, text.data() + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        // The skip may have used up the text, and match_at needs a byte to read.
        if (i >= text.size()) break;
        const Match m = match_at(text, i);
        if (m.need == 0) return Error{i, 1};
        if (m.good < m.need) {
            // Every byte up to the end was right, so more input could still complete the sequence:
            // "ok" plus E2 82 has i 2, good 2 and size 4.
            if (i + m.good == text.size()) return Error{i, std::nullopt};
            return Error{i, static_cast<std::uint8_t>(m.good)};
        }
        i += m.need;
    }
    return std::nullopt;
}

bool is_valid(std::string_view text) {
    return !validate(text);
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    // Counts the bytes that are not continuations, which equals the number of code points only in
    // valid text.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

CodePoint decode_at(std::string_view text, std::size_t pos) {
    const Match m = match_at(text, pos);
    if (m.need == 0 || m.good < m.need) return {};
    // Indexed by sequence length, the mask keeps the payload bits of the lead. For C3 A9, C3
    // leaves 3, and 3 shifted by 6 joined with 29 gives E9.
    static constexpr std::uint8_t LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<std::uint8_t>(text[pos]) & LEAD_BITS[m.need];
    for (std::size_t k = 1; k < m.need; ++k)
        value = (value << 6) | (static_cast<std::uint8_t>(text[pos + k]) & 0x3F);
    return {value, m.need};
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so this capacity is enough.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const CodePoint cp = decode_at(text, pos);
        out.push_back(cp.size == 0 ? REPLACEMENT : cp.value);
        pos += cp.size == 0 ? 1 : cp.size;
    }
    return out;
}

std::string to_valid(std::string_view text) {
    std::string out;
    // Only a first estimate: a replaced byte grows to three.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const CodePoint cp = decode_at(text, pos);
        if (cp.size == 0) {
            append(out, REPLACEMENT);
            ++pos;
        } else {
            out.append(text.substr(pos, cp.size));
            pos += cp.size;
        }
    }
    return out;
}

void append(std::string& out, char32_t c) {
    // Replacing first leaves the branches below only values that have a valid encoding.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For U+2014 the three parts are 2, 0 and 14 in hex, giving E2 80 94.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace utf8
