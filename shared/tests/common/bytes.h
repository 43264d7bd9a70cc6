#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace game::test {

using Bytes = std::vector<uint8_t>;

// One piece of a hand-written byte vector: listed byte values, or the characters of a text.
struct Piece {
    Bytes bytes;
    Piece(std::initializer_list<int> values) {
        for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    }
    Piece(std::string_view chars) : bytes(chars.begin(), chars.end()) {}
    Piece(const char* chars) : Piece(std::string_view(chars)) {}
    Piece(Bytes b) : bytes(std::move(b)) {}
};

// Joins pieces: bytes({5}, "Bread", {6, 40}).
inline Bytes bytes(std::initializer_list<Piece> pieces) {
    Bytes out;
    for (const Piece& p : pieces) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    return out;
}

}  // namespace game::test
