#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "proto/wire_error.h"

namespace game {

static_assert(std::endian::native == std::endian::little, "the wire is little-endian and read by memcpy");

// Reads primitive wire values from the front of a payload, in place. Every read either yields the value and
// moves on, or throws the WireError that ends the decode; the message decoders catch it at their surface.
class WireReader {
  public:
    explicit WireReader(std::span<const uint8_t> bytes)
        : start_(bytes.data()), pos_(start_), end_(pos_ + bytes.size()) {}

    size_t position() const { return static_cast<size_t>(pos_ - start_); }
    size_t remaining() const { return static_cast<size_t>(end_ - pos_); }

    uint32_t read_u32() { return static_cast<uint32_t>(read_varint(IntegerType::U32, false, false)); }
    uint64_t read_u64() { return read_varint(IntegerType::U64, true, false); }
    int32_t read_i32() {
        auto u = static_cast<uint32_t>(read_varint(IntegerType::I32, false, true));
        return static_cast<int32_t>((u >> 1) ^ (0u - (u & 1u)));
    }
    int64_t read_i64() {
        uint64_t u = read_varint(IntegerType::I64, true, true);
        return static_cast<int64_t>((u >> 1) ^ (0ull - (u & 1ull)));
    }
    // Element count of a list or map.
    uint64_t read_count() { return read_varint(IntegerType::Usize, true, false); }

    bool read_bool() {
        uint8_t b = read_byte();
        if (b > 1) throw WireError{WireError::InvalidBooleanValue{b}};
        return b == 1;
    }
    // The presence byte of an optional value.
    bool read_option_marker() {
        uint8_t b = read_byte();
        if (b > 1) throw WireError{WireError::UnexpectedVariant{b}};
        return b == 1;
    }
    float read_f32() { return read_fixed<float>(); }
    double read_f64() { return read_fixed<double>(); }

    // An enum or message variant position, checked against the type's variant count.
    uint32_t read_variant(uint32_t variant_count) {
        uint32_t position = read_u32();
        if (position >= variant_count) throw variant_out_of_range(position, variant_count);
        return position;
    }

    // A length-prefixed UTF-8 text. The length is checked against the bytes left before anything is
    // allocated.
    std::string read_text() {
        uint64_t length = read_u64();
        if (length > remaining()) throw WireError{WireError::UnexpectedEnd{length - remaining()}};
        auto n = static_cast<size_t>(length);
        if (!is_ascii(pos_, n)) check_utf8(pos_, n);
        std::string text(reinterpret_cast<const char*>(pos_), n);
        pos_ += n;
        return text;
    }

  private:
    uint8_t read_byte() {
        if (pos_ == end_) throw WireError{WireError::UnexpectedEnd{1}};
        return *pos_++;
    }

    template <class T>
    T read_fixed() {
        if (remaining() < sizeof(T)) throw WireError{WireError::UnexpectedEnd{sizeof(T) - remaining()}};
        T value;
        std::memcpy(&value, pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    uint64_t read_varint(IntegerType expected, bool wide, bool is_signed) {
        uint8_t marker = read_byte();
        if (marker < 251) return marker;
        return read_varint_tail(marker, expected, wide, is_signed);
    }
    uint64_t read_varint_tail(uint8_t marker, IntegerType expected, bool wide, bool is_signed);
    // Most texts are short and ASCII: this check is all they need.
    static bool is_ascii(const uint8_t* text, size_t length) {
        uint64_t high_bits = 0;
        size_t i = 0;
        for (; i + 8 <= length; i += 8) {
            uint64_t word;
            std::memcpy(&word, text + i, 8);
            high_bits |= word;
        }
        for (; i < length; ++i) high_bits |= text[i];
        return (high_bits & 0x8080808080808080ull) == 0;
    }
    static void check_utf8(const uint8_t* text, size_t length);

    const uint8_t* start_;
    const uint8_t* pos_;
    const uint8_t* end_;
};

}  // namespace game
