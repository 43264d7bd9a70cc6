#pragma once
// UTF-8 for every layer of the program: strict validation (no overlong forms, surrogates or code points
// above U+10FFFF), decoding with replacement, and encoding. It knows nothing of the engine or the game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t REPLACEMENT = U'\uFFFD';

// Where text stops being UTF-8: the length of its valid prefix and the length of the invalid sequence
// there (its first byte and the bytes after it that were right), or no length when the text ends inside
// a sequence that was right so far.
struct Error {
    std::size_t valid_up_to = 0;
    std::optional<std::uint8_t> error_len;
    bool operator==(const Error&) const = default;
};

// Nothing for valid text.
std::optional<Error> validate(std::string_view text);
bool is_valid(std::string_view text);

// Number of code points of valid text.
std::size_t length(std::string_view text);

// The code point of the sequence at `pos` and its length in bytes; a length of 0 when no valid
// sequence starts there.
struct CodePoint {
    char32_t value = 0;
    std::size_t size = 0;
};
CodePoint decode_at(std::string_view text, std::size_t pos);

// Each byte that starts no valid sequence becomes U+FFFD, so any text can be shown.
std::u32string decode(std::string_view text);
std::string to_valid(std::string_view text);

// Surrogates and values above U+10FFFF are appended as U+FFFD.
void append(std::string& out, char32_t code_point);

}  // namespace utf8
