/*
 * Turns the received byte stream into decoded messages. The loop only moves a read position and
 * erases the consumed front once at the end, so an incomplete or bad frame stays first in the
 * buffer. The budget is reduced in place, so one budget can span several calls.
 */
#include "net/frame_cutter.h"

#include <algorithm>
#include <span>

#include <fmt/format.h>

#include "net/net_client.h"
#include "proto/framing.h"
#include "proto/io_error.h"
#include "proto/wire.h"

namespace client {

std::optional<std::string> cut_frames(std::vector<uint8_t>& buf, std::vector<game::ServerMessage>& batch,
                                      CutBudget& budget) {
    size_t pos = 0;
    std::optional<std::string> error;
    while (!budget.spent() && buf.size() - pos >= game::FRAME_HEADER_SIZE) {
        const size_t len = game::frame_length(std::span(buf).subspan(pos).first<game::FRAME_HEADER_SIZE>());
        // Checked before waiting for the body, so an oversized length fails at once instead of
        // making the buffer grow towards it.
        if (len > MAX_PAYLOAD) {
            error = game::frame_err("frame length over cap").message;
            break;
        }
        if (buf.size() - pos < len + game::FRAME_HEADER_SIZE) break;
        auto decoded = game::decode_server_message(
            std::span<const uint8_t>(buf.data() + pos + game::FRAME_HEADER_SIZE, len));
        if (auto* wire_error = std::get_if<game::WireError>(&decoded)) {
            error =
                game::frame_err(fmt::format("undecodable frame ({} B): {}", len, game::to_text(*wire_error)))
                    .message;
            break;
        }
        auto& frame = std::get<game::Decoded<game::ServerMessage>>(decoded);
        batch.push_back(std::move(frame.message));
        pos += len + game::FRAME_HEADER_SIZE;
        --budget.frames;
        // Clamped so that a message larger than the remaining budget leaves 0 instead of wrapping
        // round; that message is still kept.
        budget.memory -= std::min(budget.memory, frame.memory);
    }
    buf.erase(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(pos));
    return error;
}

}  // namespace client
