// Feeds arbitrary payloads to the client's decoder. Besides the sanitizers' findings it checks that a
// decoded message never claims more bytes than it was given and that what it re-encodes decodes again
// completely.

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "proto/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result = game::decode_server_message(std::span<const uint8_t>(data, size));
    if (auto* error = std::get_if<game::WireError>(&result)) {
        (void)game::to_text(*error);
        return 0;
    }
    const auto& decoded = std::get<game::Decoded<game::ServerMessage>>(result);
    if (decoded.used > size) __builtin_trap();

    std::vector<uint8_t> bytes = game::encode_server_message(decoded.message);
    auto again = game::decode_server_message(bytes);
    auto* redecoded = std::get_if<game::Decoded<game::ServerMessage>>(&again);
    if (redecoded == nullptr || redecoded->used != bytes.size()) __builtin_trap();
    return 0;
}
