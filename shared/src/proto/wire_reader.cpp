/*
 * Holds the slower paths of WireReader: integers that do not fit in the marker byte, the throws
 * and the full UTF-8 check. The inline reads in the header come here once their own quick test has
 * not settled the matter. Of these functions only the integer tail moves the read position.
 */
#include "proto/wire_reader.h"

#include "utf8/utf8.h"

namespace game {

// read_varint has already consumed the marker and returned values below 251 itself, so only 251 to
// 255 arrive here.
uint64_t WireReader::read_varint_tail(uint8_t marker, IntegerType expected, bool wide, bool is_signed) {
    switch (marker) {
        case 251:
            return read_fixed<uint16_t>();
        case 252:
            return read_fixed<uint32_t>();
        case 253:
            if (wide) return read_fixed<uint64_t>();
            // A 32-bit read refuses the eight-byte form whatever its value: 253 followed by a
            // small number still throws.
            throw WireError{
                WireError::InvalidIntegerType{expected, is_signed ? IntegerType::I64 : IntegerType::U64}};
        case 254:
            throw WireError{
                WireError::InvalidIntegerType{expected, is_signed ? IntegerType::I128 : IntegerType::U128}};
        default:
            throw WireError{WireError::InvalidIntegerType{expected, IntegerType::Reserved}};
    }
}

void WireReader::throw_budget_spent() const {
    throw memory_budget_spent(budget_);
}

void WireReader::fail(WireError::UnexpectedEnd kind) {
    throw WireError{kind};
}

void WireReader::fail(WireError::InvalidBooleanValue kind) {
    throw WireError{kind};
}

void WireReader::fail(WireError::UnexpectedVariant kind) {
    throw WireError{kind};
}

void WireReader::fail_variant(uint32_t position, uint32_t variant_count) {
    throw variant_out_of_range(position, variant_count);
}

void WireReader::check_utf8(const uint8_t* text, size_t length) {
    // read_text calls this before it charges or copies, so bad text leaves its output string as it
    // was.
    if (const auto error = utf8::validate({reinterpret_cast<const char*>(text), length}))
        throw WireError{WireError::Utf8{error->valid_up_to, error->error_len}};
}

}  // namespace game
