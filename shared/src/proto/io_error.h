#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class IoErrorKind : uint8_t { InvalidData };

// An I/O failure with the text the player is shown.
struct IoError {
    IoErrorKind kind = IoErrorKind::InvalidData;
    std::string message;

    bool operator==(const IoError&) const = default;
};

// The error of a broken frame: kind "invalid data", text exactly as given.
IoError frame_err(std::string message);

}  // namespace game
