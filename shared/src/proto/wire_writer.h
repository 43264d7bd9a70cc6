/*
 * Builds a payload by appending to one vector: integers, counts, variant positions and text
 * lengths go through write_varint, floats through write_fixed as raw bytes. No types or names are
 * written, so a reader has to make the matching WireReader calls in the same order. The finished
 * payload is viewed with bytes() or moved out with take().
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

static_assert(std::endian::native == std::endian::little, "the wire is little-endian and written by memcpy");

// Appends primitive wire values to a byte vector that grows as needed. Writing cannot fail.
class WireWriter {
  public:
    void write_u32(uint32_t v) { write_varint(v); }
    void write_u64(uint64_t v) { write_varint(v); }
    void write_i32(int32_t v) {
        // Zigzag in unsigned arithmetic: no signed overflow at the extremes.
        auto u = static_cast<uint32_t>(v);
        // Small numbers of either sign stay short: 0, -1, 1, -2 become 0, 1, 2, 3. For -1 the
        // shift gives 0xFFFFFFFE, and the sign mask 0xFFFFFFFF flips that to 1.
        write_varint((u << 1) ^ (0u - (u >> 31)));
    }
    void write_i64(int64_t v) {
        auto u = static_cast<uint64_t>(v);
        write_varint((u << 1) ^ (0ull - (u >> 63)));
    }
    void write_count(uint64_t n) { write_varint(n); }
    void write_bool(bool v) { bytes_.push_back(v ? 1 : 0); }
    void write_option_marker(bool present) { write_bool(present); }
    void write_f32(float v) { write_fixed(v); }
    void write_f64(double v) { write_fixed(v); }
    void write_variant(uint32_t position) { write_varint(position); }
    void write_text(std::string_view text) {
        // The length counts bytes, not characters, which is the unit read_text checks against.
        write_varint(text.size());
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // Moves the buffer out, so this belongs after the last write.
    std::vector<uint8_t> take() { return std::move(bytes_); }

  private:
    template <class T>
    void write_fixed(T v) {
        // An index rather than a pointer, because resize may move the storage.
        size_t at = bytes_.size();
        bytes_.resize(at + sizeof(T));
        std::memcpy(bytes_.data() + at, &v, sizeof(T));
    }

    // Always the shortest form.
    void write_varint(uint64_t v) {
        // First bytes 251 to 255 are markers, so 250 is the largest one-byte value. 251 is sent as
        // the bytes 251 251 0, and 300 as 251 44 1.
        if (v <= 250) {
            bytes_.push_back(static_cast<uint8_t>(v));
        } else if (v <= 0xFFFF) {
            bytes_.push_back(251);
            write_fixed(static_cast<uint16_t>(v));
        } else if (v <= 0xFFFFFFFF) {
            bytes_.push_back(252);
            write_fixed(static_cast<uint32_t>(v));
        } else {
            bytes_.push_back(253);
            write_fixed(v);
        }
    }

    std::vector<uint8_t> bytes_;
};

}  // namespace game
