#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace client::crashlog {

// Text built in storage given up front. It never allocates, so a signal handler may use it; what does not
// fit is cut off.
class FixedText {
  public:
    explicit FixedText(std::span<char> storage) : storage_(storage) {}

    FixedText& append(std::string_view text);
    FixedText& append_decimal(std::uint64_t value);
    // "0x" and at least `digits` lower-case hex digits.
    FixedText& append_hex(std::uint64_t value, int digits = 1);

    std::string_view view() const { return {storage_.data(), size_}; }
    std::size_t size() const { return size_; }
    // Drops everything after the first `size` characters.
    void truncate(std::size_t size) {
        if (size < size_) size_ = size;
    }

  private:
    std::span<char> storage_;
    std::size_t size_ = 0;
};

}  // namespace client::crashlog
