/*
 * Appends text and numbers to a fixed buffer. The number formatters collect digits in a small
 * local array, lowest first, reverse them and hand them to the text append, so the check against
 * the remaining room sits in one place.
 */
#include "crashlog/fixed_text.h"

#include <algorithm>

namespace client::crashlog {

FixedText& FixedText::append(std::string_view text) {
    const std::size_t n = std::min(text.size(), storage_.size() - size_);
    std::copy_n(text.data(), n, storage_.data() + size_);
    size_ += n;
    return *this;
}

FixedText& FixedText::append_decimal(std::uint64_t value) {
    // The largest 64-bit value has 20 decimal digits.
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    std::reverse(digits, digits + n);
    return append({digits, static_cast<std::size_t>(n)});
}

FixedText& FixedText::append_hex(std::uint64_t value, int digits) {
    char out[16];
    int n = 0;
    // Padding stops at the 16 digits that `out` holds; 0x2a with `digits` 4 gives 0x002a.
    do {
        out[n++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while ((value != 0 || n < digits) && n < 16);
    std::reverse(out, out + n);
    return append("0x").append({out, static_cast<std::size_t>(n)});
}

}  // namespace client::crashlog
