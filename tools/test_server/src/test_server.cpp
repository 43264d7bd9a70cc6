#include "test_server.h"

#include <array>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

#include "vo_asio.h"

#include "config/version.h"
#include "proto/framing.h"
#include "proto/wire.h"
#include "scenario.h"

namespace test_server {

using asio::ip::tcp;

// The client sets no limit of its own; this one only keeps a broken length from exhausting memory.
constexpr size_t MAX_CLIENT_FRAME = 64u << 20;

// Each pending handler holds a shared_ptr to its Connection, so the buffers it reads into or
// writes from outlive the operation, even after a close.
struct Connection {
    explicit Connection(tcp::socket s, asio::io_context& io) : socket(std::move(s)), ticker(io) {}
    tcp::socket socket;
    asio::steady_timer ticker;
    std::array<uint8_t, game::FRAME_HEADER_SIZE> header{};
    std::vector<uint8_t> payload;
    // The front entry is the one being written and must stay put until its handler pops it; a
    // deque can append without moving it.
    std::deque<std::vector<uint8_t>> writes;
    bool flooding = false;  // refills the writes whenever they run dry
    Conversation talk;
    size_t serial = 0;
    std::mt19937_64 chaos;  // the hostile stream's, seeded per connection
    bool spoiled = false;   // a malformed frame went out: nothing more is sent
};
using ConnectionPtr = std::shared_ptr<Connection>;

struct ServerCore {
    // Declared first so that it is destroyed last: the acceptor, the sockets and the timers all
    // depend on it.
    asio::io_context io;
    tcp::acceptor acceptor{io};
    ServerConfig config;
    World world;
    std::vector<ConnectionPtr> open;  // kept until the server ends; touched only on its thread
    mutable std::mutex lock;          // guards what tests read
    std::vector<game::ClientMessage> received;
    std::vector<MalformedFrame> malformed;
    size_t accepted = 0;
    std::thread thread;
};

namespace {

std::vector<uint8_t> frame(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out;
    game::append_frame(out, payload);
    return out;
}

void write_next(const ConnectionPtr& c);

game::ServerMessage::ConnectOk greeting(bool account_creation_open) {
    return {std::string(game::PROTOCOL_VERSION), account_creation_open};
}

// Starts a write only if the queue was empty. Otherwise one is already in flight and its handler
// goes on to the new entry; two writes at once could mix the bytes of two frames.
void queue_bytes(const ConnectionPtr& c, std::vector<uint8_t> bytes) {
    const bool idle = c->writes.empty();
    c->writes.push_back(std::move(bytes));
    if (idle) write_next(c);
}

void queue_message(const ConnectionPtr& c, const game::ServerMessage& m) {
    queue_bytes(c, frame(game::encode_server_message(m)));
}

// 65,535 bytes of five-byte frames, each a PasswordChangeOk.
const std::vector<uint8_t>& flood_block() {
    static const std::vector<uint8_t> block = [] {
        std::vector<uint8_t> frames;
        const auto payload = game::encode_server_message(game::ServerMessage::PasswordChangeOk{});
        for (int i = 0; i < 13'107; ++i) game::append_frame(frames, payload);
        return frames;
    }();
    return block;
}

void write_next(const ConnectionPtr& c) {
    if (c->writes.empty() && c->flooding) c->writes.push_back(flood_block());
    if (c->writes.empty()) return;
    asio::async_write(c->socket, asio::buffer(c->writes.front()), [c](const asio::error_code& ec, size_t) {
        // The failed entry stays at the front, so queue_bytes no longer finds the queue empty and
        // starts no further write.
        if (ec) return;
        c->writes.pop_front();
        write_next(c);
    });
}

void close(const ConnectionPtr& c) {
    asio::error_code ec;
    c->ticker.cancel();
    c->socket.shutdown(tcp::socket::shutdown_both, ec);
    c->socket.close(ec);
}

void send_hostile(ServerCore* core, const ConnectionPtr& c, const HostileConfig& config) {
    HostileTick extra = hostile_tick(c->chaos, c->talk, config);
    for (auto& f : extra.frames) queue_bytes(c, std::move(f));
    if (!extra.malformed) return;
    {
        // Recorded before it is queued, so a test whose client has already met the bad frame finds
        // it in malformed_frames.
        std::lock_guard guard(core->lock);
        core->malformed.push_back({*extra.malformed, c->serial, false});
    }
    queue_bytes(c, std::move(*extra.malformed));
    c->spoiled = true;
}

void schedule_tick(ServerCore* core, const ConnectionPtr& c) {
    c->ticker.expires_after(core->config.tick_interval);
    c->ticker.async_wait([core, c](const asio::error_code& ec) {
        // Cancelling cannot recall a handler that is already due to run without an error; the
        // is_open check stops that one after a close.
        if (ec || !c->socket.is_open()) return;
        for (const auto& m : tick(c->talk)) queue_message(c, m);
        if (core->config.hostile) send_hostile(core, c, *core->config.hostile);
        // A malformed frame ends the ticks by leaving the timer unarmed. Reading goes on, so a
        // later Logout is still noticed.
        if (!c->spoiled) schedule_tick(core, c);
    });
}

void left_before_reading(ServerCore* core, size_t serial) {
    std::lock_guard guard(core->lock);
    for (auto& m : core->malformed)
        if (m.connection == serial) m.client_left_first = true;
}

void read_frame(ServerCore* core, const ConnectionPtr& c) {
    asio::async_read(c->socket, asio::buffer(c->header), [core, c](const asio::error_code& ec, size_t) {
        if (ec) return close(c);
        const size_t len = game::frame_length(c->header);
        if (len > MAX_CLIENT_FRAME) return close(c);
        c->payload.resize(len);
        asio::async_read(c->socket, asio::buffer(c->payload), [core, c](const asio::error_code& ec2, size_t) {
            if (ec2) return close(c);
            auto decoded = game::decode_client_message(c->payload);
            auto* ok = std::get_if<game::Decoded<game::ClientMessage>>(&decoded);
            if (!ok) return close(c);
            {
                std::lock_guard guard(core->lock);
                // Stored before the message is acted on, so a Logout, or a login that CloseOnLogin
                // answers by closing, still shows up in received().
                core->received.push_back(ok->message);
            }
            if (std::holds_alternative<game::ClientMessage::Logout>(ok->message.value)) {
                if (c->spoiled) left_before_reading(core, c->serial);
                return close(c);
            }
            if (core->config.fault == Fault::CloseOnLogin &&
                (std::holds_alternative<game::ClientMessage::Login>(ok->message.value) ||
                 std::holds_alternative<game::ClientMessage::CreateAccount>(ok->message.value)))
                return close(c);
            const bool was_playing = !c->talk.character.empty();
            for (const auto& m : respond(core->world, c->talk, ok->message))
                if (!c->spoiled) queue_message(c, m);
            // Ticks start only on the message that turns an empty character into a selected one.
            // Scheduling on every message would reset the timer each time, and a client sending
            // faster than the interval would get no ticks.
            if (!was_playing && !c->talk.character.empty() && !c->spoiled) schedule_tick(core, c);
            read_frame(core, c);
        });
    });
}

void greet(ServerCore* core, const ConnectionPtr& c) {
    switch (core->config.fault) {
        case Fault::None:
        case Fault::CloseOnLogin:
            queue_message(c, greeting(core->config.account_creation_open));
            break;
        case Fault::WrongVersion:
            queue_message(c, game::ServerMessage::ConnectOk{"0.18.9", true});
            queue_message(c, game::ServerMessage::LoginOk{{}, false, 2});
            break;
        case Fault::OversizedFrame:
            queue_message(c, greeting(true));
            // A header alone: 0x00100001 is 1,048,577, one more than 1 MiB. It is queued raw
            // because frame would put a length of its own in front.
            queue_bytes(c, {0x00, 0x10, 0x00, 0x01});
            break;
        case Fault::UndecodablePayload:
            queue_message(c, greeting(true));
            queue_bytes(c, frame({34}));
            break;
        case Fault::CloseMidFrame: {
            auto half =
                std::make_shared<std::vector<uint8_t>>(frame(game::encode_server_message(greeting(true))));
            half->resize(half->size() / 2);
            // Written past the queue because the close has to wait for exactly this write; the
            // handler's copy of half keeps the bytes alive until then.
            asio::async_write(c->socket, asio::buffer(*half),
                              [c, half](const asio::error_code&, size_t) { close(c); });
            return;
        }
        case Fault::Stall:
            return;
        case Fault::Flood:
            queue_message(c, greeting(true));
            // No write is started here: the greeting's handler calls write_next, which finds the
            // queue empty and the flag set.
            c->flooding = true;
            break;
    }
    read_frame(core, c);
}

void accept_next(ServerCore* core) {
    core->acceptor.async_accept([core](const asio::error_code& ec, tcp::socket socket) {
        if (ec) return;
        asio::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        if (core->config.fault == Fault::Stall) {
            // A small receive window lets the peer's send buffer fill quickly.
            socket.set_option(asio::socket_base::receive_buffer_size(4096), ignored);
        }
        auto c = std::make_shared<Connection>(std::move(socket), core->io);
        {
            std::lock_guard guard(core->lock);
            c->serial = core->accepted++;
        }
        if (core->config.hostile) {
            const uint64_t s = core->config.hostile->seed;
            // seed_seq keeps only 32 bits of each value, so the seed goes in as two halves:
            // 0x100000002 becomes 2 and 1. The serial gives each connection a stream of its own,
            // repeatable for the same seed and accepting order.
            std::seed_seq seed{s & 0xFFFF'FFFFu, s >> 32, uint64_t{c->serial}};
            c->chaos.seed(seed);
        }
        core->open.push_back(c);
        greet(core, c);
        accept_next(core);
    });
}

}  // namespace

TestServer::TestServer(ServerConfig config) : core_(std::make_unique<ServerCore>()) {
    core_->config = config;
    core_->world.account_creation_open = config.account_creation_open;
    core_->world.unlocked_classes = config.unlocked_classes;
    for (const auto& [name, password] : config.admins)
        core_->world.accounts[name] = Account{password, {}, true};
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), config.port);
    core_->acceptor.open(endpoint.protocol());
    core_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    if (config.fault == Fault::Stall)
        core_->acceptor.set_option(asio::socket_base::receive_buffer_size(4096));
    core_->acceptor.bind(endpoint);
    core_->acceptor.listen();
    // Has to come before io.run, which returns at once when no work is pending.
    accept_next(core_.get());
    core_->thread = std::thread([core = core_.get()] { core->io.run(); });
}

// Connections belong to the server thread, so closing them is posted there. The join makes sure
// that no handler is still running when core_ is freed.
TestServer::~TestServer() {
    asio::post(core_->io, [core = core_.get()] {
        asio::error_code ec;
        core->acceptor.close(ec);
        for (auto& c : core->open) close(c);
        core->io.stop();
    });
    core_->thread.join();
}

uint16_t TestServer::port() const {
    return core_->acceptor.local_endpoint().port();
}

std::string TestServer::address() const {
    return "127.0.0.1:" + std::to_string(port());
}

std::vector<game::ClientMessage> TestServer::received() const {
    std::lock_guard guard(core_->lock);
    return core_->received;
}

std::vector<MalformedFrame> TestServer::malformed_frames() const {
    std::lock_guard guard(core_->lock);
    return core_->malformed;
}

size_t TestServer::connections_accepted() const {
    std::lock_guard guard(core_->lock);
    return core_->accepted;
}

void TestServer::push(const game::ServerMessage& message) {
    push_raw(frame(game::encode_server_message(message)));
}

// Returns before anything is sent. It reaches the connections open when the posted handler runs,
// and each gets a copy because its queue owns the bytes.
void TestServer::push_raw(std::vector<uint8_t> bytes) {
    asio::post(core_->io, [core = core_.get(), bytes = std::move(bytes)] {
        for (auto& c : core->open)
            if (c->socket.is_open()) queue_bytes(c, bytes);
    });
}

void TestServer::drop_connections() {
    asio::post(core_->io, [core = core_.get()] {
        for (auto& c : core->open) close(c);
    });
}

// Asks done at least once, even with a limit of zero. The clock is read only after done has said
// no, so a condition met during the last sleep still counts.
bool TestServer::wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace test_server
