/*
 * Checks, counts and repairs UTF-8 by walking over its bytes. Validation and repair both advance
 * by what sequence_length reports, so they agree on what is malformed; counting looks at single
 * bytes and relies on the text being valid already.
 */
#include "app/utf8.h"

#include <cstdint>

namespace client {
namespace {

// Length of the valid UTF-8 sequence at `pos`, or 0 when it is not one (overlongs, surrogates and values
// above U+10FFFF are invalid).
size_t sequence_length(std::string_view s, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t b0 = byte(pos);
    if (b0 < 0x80) return 1;
    size_t len = 0;
    // Only the second byte's range depends on the first: after E0 it starts at A0, which bars
    // overlongs, and after ED it ends at 9F, which bars surrogates.
    uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this test must come before the later
    // bytes are read.
    if (pos + len > s.size()) return 0;
    if (byte(pos + 1) < lo || byte(pos + 1) > hi) return 0;
    for (size_t i = 2; i < len; ++i)
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    return len;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = sequence_length(text, pos);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

size_t utf8_length(std::string_view text) {
    size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so E2 82 AC counts as one.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string to_valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = sequence_length(text, pos);
        // Just one byte is skipped, so the cut-off sequence E2 82 becomes two replacement
        // characters, and a valid character right after a bad byte is kept.
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++pos;
        } else {
            out.append(text.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

}  // namespace client
