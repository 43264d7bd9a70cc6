/*
 * Builds the error of a broken frame, moving the given text in unchanged.
 */
#include "proto/io_error.h"

#include <utility>

namespace game {

IoError frame_err(std::string message) {
    return {IoErrorKind::InvalidData, std::move(message)};
}

}  // namespace game
