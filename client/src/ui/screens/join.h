#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/app.h"
#include "engine/input/button_input.h"
#include "engine/input/key_code.h"
#include "net/net_client.h"
#include "state/app_state.h"
#include "state/session.h"
#include "ui/widgets/menu_action.h"
#include "ui/widgets/text_field.h"

namespace client {

// Marks the join screen's address field.
struct IpField {};

inline constexpr uint16_t GAME_PORT = 25000;
inline constexpr std::string_view LOCAL_SERVER = "127.0.0.1";
// The remote server offered by default: a placeholder under a reserved name until a public server exists.
inline constexpr std::string_view DEFAULT_SERVER_HOST = "server.example";

// A typed address as connected to: empty means the local server, no colon means the game port.
std::string normalize_address(std::string_view typed);

// Remembers the address, shows "Connecting..." and starts a new attempt, dropping any earlier one.
void connect_to(NetClient& net, Session& session, const std::string& address);

void setup_join_server(engine::Commands& commands);

void update_join_server(MenuActionQuery buttons,
                        engine::Query<const TextField&, engine::With<IpField>> address_fields,
                        engine::Res<engine::ButtonInput<engine::KeyCode>> keys, engine::ResMut<NetClient> net,
                        engine::ResMut<Session> session, engine::ResMut<engine::NextState<AppState>> next);

// On leaving: abandons an attempt that is still running; an established connection stays.
void cleanup_join_server(engine::ResMut<NetClient> net);

}  // namespace client
