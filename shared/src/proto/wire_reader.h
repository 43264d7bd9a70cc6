#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "proto/wire_error.h"

namespace game {

static_assert(std::endian::native == std::endian::little, "the wire is little-endian and read by memcpy");

// Reads primitive wire values from the front of a payload, in place. Every read either yields the value and
// moves on, or throws the WireError that ends the decode; the message decoders catch it at their surface.
//
// The reader also keeps the memory budget of the decode: a byte on the wire can become far more in memory
// (an empty inventory slot is one byte and a whole stack's room), so the decoders charge what they build
// and the decode ends once the budget is spent.
class WireReader {
  public:
    static constexpr size_t NO_MEMORY_LIMIT = std::numeric_limits<size_t>::max();

    explicit WireReader(std::span<const uint8_t> bytes, size_t memory_budget = NO_MEMORY_LIMIT)
        : start_(bytes.data()),
          pos_(start_),
          end_(pos_ + bytes.size()),
          budget_(memory_budget),
          budget_left_(memory_budget) {}

    size_t position() const { return static_cast<size_t>(pos_ - start_); }
    size_t remaining() const { return static_cast<size_t>(end_ - pos_); }

    // Counts `bytes` of decoded memory against the budget.
    void charge(size_t bytes) {
        if (bytes > budget_left_) [[unlikely]]
            throw_budget_spent();
        budget_left_ -= bytes;
    }
    size_t charged() const { return budget_ - budget_left_; }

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
        if (b > 1) [[unlikely]]
            fail(WireError::InvalidBooleanValue{b});
        return b == 1;
    }
    // The presence byte of an optional value.
    bool read_option_marker() {
        uint8_t b = read_byte();
        if (b > 1) [[unlikely]]
            fail(WireError::UnexpectedVariant{b});
        return b == 1;
    }
    float read_f32() { return read_fixed<float>(); }
    double read_f64() { return read_fixed<double>(); }

    // An enum or message variant position, checked against the type's variant count.
    uint32_t read_variant(uint32_t variant_count) {
        uint32_t position = read_u32();
        if (position >= variant_count) [[unlikely]]
            fail_variant(position, variant_count);
        return position;
    }

    // A length-prefixed UTF-8 text, copied straight into `out`. The length is checked against the bytes
    // left before anything is allocated.
    void read_text(std::string& out) {
        const uint64_t length = read_u64();
        if (length > remaining()) [[unlikely]]
            fail(WireError::UnexpectedEnd{length - remaining()});
        const auto n = static_cast<size_t>(length);
        if (!is_ascii(pos_, n)) check_utf8(pos_, n);
        charge(n);
        out.assign(reinterpret_cast<const char*>(pos_), n);
        pos_ += n;
    }

  private:
    uint8_t read_byte() {
        if (pos_ == end_) [[unlikely]]
            fail(WireError::UnexpectedEnd{1});
        return *pos_++;
    }

    template <class T>
    T read_fixed() {
        if (remaining() < sizeof(T)) [[unlikely]]
            fail(WireError::UnexpectedEnd{sizeof(T) - remaining()});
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
    [[noreturn]] void throw_budget_spent() const;
    // The throws live out of line, which keeps every read small enough to inline.
    [[noreturn]] static void fail(WireError::UnexpectedEnd kind);
    [[noreturn]] static void fail(WireError::InvalidBooleanValue kind);
    [[noreturn]] static void fail(WireError::UnexpectedVariant kind);
    [[noreturn]] static void fail_variant(uint32_t position, uint32_t variant_count);
    // Most texts are short and ASCII: this check is all they need. Whole words, the last one overlapping
    // the one before, so that no byte is looked at alone.
    static bool is_ascii(const uint8_t* text, size_t length) {
        if (length >= 8) {
            uint64_t high_bits = load<uint64_t>(text + length - 8);
            for (size_t i = 0; i + 8 < length; i += 8) high_bits |= load<uint64_t>(text + i);
            return (high_bits & 0x8080808080808080ull) == 0;
        }
        if (length >= 4)
            return ((load<uint32_t>(text) | load<uint32_t>(text + length - 4)) & 0x80808080u) == 0;
        if (length == 0) return true;
        return ((text[0] | text[length / 2] | text[length - 1]) & 0x80) == 0;
    }
    template <class Word>
    static Word load(const uint8_t* at) {
        Word word;
        std::memcpy(&word, at, sizeof(Word));
        return word;
    }
    static void check_utf8(const uint8_t* text, size_t length);

    const uint8_t* start_;
    const uint8_t* pos_;
    const uint8_t* end_;
    size_t budget_;
    size_t budget_left_;
};

}  // namespace game
