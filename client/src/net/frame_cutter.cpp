#include "net/frame_cutter.h"

#include <span>

#include <fmt/format.h>

#include "net/net_client.h"
#include "proto/io_error.h"
#include "proto/wire.h"

namespace client {

std::optional<std::string> cut_frames(std::vector<uint8_t>& buf, std::vector<game::ServerMessage>& batch) {
    size_t pos = 0;
    std::optional<std::string> error;
    while (buf.size() - pos >= 4) {
        const size_t len = (size_t{buf[pos]} << 24) | (size_t{buf[pos + 1]} << 16) |
                           (size_t{buf[pos + 2]} << 8) | size_t{buf[pos + 3]};
        if (len > MAX_PAYLOAD) {
            error = game::frame_err("frame length over cap").message;
            break;
        }
        if (buf.size() - pos < len + 4) break;
        auto decoded = game::decode_server_message(std::span<const uint8_t>(buf.data() + pos + 4, len));
        if (auto* wire_error = std::get_if<game::WireError>(&decoded)) {
            error =
                game::frame_err(fmt::format("undecodable frame ({} B): {}", len, game::to_text(*wire_error)))
                    .message;
            break;
        }
        batch.push_back(std::move(std::get<game::Decoded<game::ServerMessage>>(decoded).message));
        pos += len + 4;
    }
    buf.erase(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(pos));
    return error;
}

void append_frame(std::vector<uint8_t>& out, const std::vector<uint8_t>& payload) {
    const auto len = static_cast<uint32_t>(payload.size());
    out.push_back(static_cast<uint8_t>(len >> 24));
    out.push_back(static_cast<uint8_t>(len >> 16));
    out.push_back(static_cast<uint8_t>(len >> 8));
    out.push_back(static_cast<uint8_t>(len));
    out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace client
