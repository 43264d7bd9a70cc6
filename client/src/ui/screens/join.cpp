/*
 * Turns a typed or preset address into a connection attempt and follows it to success or failure.
 * The buttons and the Enter key all go through connect_to, which records the address in Session
 * and hands it to NetClient. The update then watches NetClient's connected flag and last_error,
 * moving on to login or showing the failure.
 */
#include "ui/screens/join.h"

#include <fmt/format.h>

#include "ui/widgets/notice.h"
#include "ui/widgets/widget_kit.h"

namespace client {

std::string normalize_address(std::string_view typed) {
    std::string address = typed.empty() ? std::string(LOCAL_SERVER) : std::string(typed);
    // "myhost" becomes "myhost:25000", while "myhost:7000" already has a colon and stays as typed.
    if (address.find(':') == std::string::npos) address += fmt::format(":{}", GAME_PORT);
    return address;
}

void connect_to(NetClient& net, Session& session, const std::string& address) {
    // The login screen prints this value, so it holds the full address with its port.
    session.server_addr = address;
    session.status = "Connecting...";
    net.connect(address);
}

void setup_join_server(engine::Commands& commands) {
    engine::EntityCommands root = spawn_screen_root(commands);
    spawn_title(root, "Join Server", 48.0f);
    spawn_action_button(root, DEFAULT_SERVER_HOST, MenuAction::DefaultServer);
    spawn_action_button(root, "Local Server", MenuAction::LocalServer);
    const engine::Entity field =
        spawn_text_field(root, "server ip (e.g. 127.0.0.1)", 64, TextFieldMode::Address);
    commands.entity(field).insert(IpField{});
    spawn_action_button(root, "Connect", MenuAction::Connect);
    spawn_action_button(root, "Back", MenuAction::Back);
    spawn_notice(root);
}

void update_join_server(MenuActionQuery buttons,
                        engine::Query<const TextField&, engine::With<IpField>> address_fields,
                        engine::Res<engine::ButtonInput<engine::KeyCode>> keys, engine::ResMut<NetClient> net,
                        engine::ResMut<Session> session, engine::ResMut<engine::NextState<AppState>> next) {
    const auto typed_address = [&] { return normalize_address(first_field_value(address_fields)); };
    for (MenuAction action : actions(buttons)) {
        switch (action) {
            case MenuAction::Connect:
                connect_to(*net, *session, typed_address());
                break;
            case MenuAction::LocalServer:
                connect_to(*net, *session, fmt::format("{}:{}", LOCAL_SERVER, GAME_PORT));
                break;
            case MenuAction::DefaultServer:
                connect_to(*net, *session, fmt::format("{}:{}", DEFAULT_SERVER_HOST, GAME_PORT));
                break;
            case MenuAction::Back:
                next->set(AppState::Intro);
                break;
            default:
                break;
        }
    }
    if (keys->just_pressed(engine::KeyCode::Enter)) connect_to(*net, *session, typed_address());
    // Tested before last_error, so an established connection leads to login even if an error is
    // still stored.
    if (net.get().connected) {
        next->set(AppState::Login);
        return;
    }
    if (!net.get().last_error) return;
    // Taking the error out of NetClient shows it once and leaves nothing for dispatch_net, which
    // is ordered after this system.
    const std::string error = *std::exchange(net->last_error, std::nullopt);
    session->status = fmt::format("Connection failed: {}", error);
}

void cleanup_join_server(engine::ResMut<NetClient> net) {
    if (net.get().connecting) net->disconnect();
}

}  // namespace client
