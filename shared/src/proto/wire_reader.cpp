#include "proto/wire_reader.h"

namespace game {

uint64_t WireReader::read_varint_tail(uint8_t marker, IntegerType expected, bool wide, bool is_signed) {
    switch (marker) {
        case 251:
            return read_fixed<uint16_t>();
        case 252:
            return read_fixed<uint32_t>();
        case 253:
            if (wide) return read_fixed<uint64_t>();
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

namespace {

// Length of the sequence a lead byte starts, 0 for a byte that cannot lead.
size_t sequence_length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The allowed range of the byte after a lead; it excludes overlong forms, surrogates and code points above
// U+10FFFF.
bool second_byte_ok(uint8_t lead, uint8_t b) {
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

bool is_continuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

void WireReader::check_utf8(const uint8_t* text, size_t length) {
    size_t i = 0;
    while (i < length) {
        // Most texts are ASCII: skip eight such bytes at a time.
        while (i + 8 <= length) {
            uint64_t word;
            std::memcpy(&word, text + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= length) break;
        uint8_t lead = text[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t need = sequence_length(lead);
        if (need == 0) throw WireError{WireError::Utf8{i, 1}};
        // Count how many bytes after the lead are right; the invalid sequence is the lead plus those.
        size_t good = 1;
        while (good < need) {
            if (i + good >= length) throw WireError{WireError::Utf8{i, std::nullopt}};
            uint8_t b = text[i + good];
            bool ok = good == 1 ? second_byte_ok(lead, b) : is_continuation(b);
            if (!ok) throw WireError{WireError::Utf8{i, static_cast<uint8_t>(good)}};
            ++good;
        }
        i += need;
    }
}

}  // namespace game
