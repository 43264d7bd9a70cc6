/*
 * Advances the client's connection by one poll per system run.
 */
#include "net/net_poll_system.h"

namespace client {

void net_poll_system(engine::ResMut<NetClient> net) {
    net_poll(*net);
}

}  // namespace client
