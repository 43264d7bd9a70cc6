#pragma once

#include "engine/app/app.h"
#include "net/net_client.h"

namespace client {

// Update, chained before dispatch_net, in every state.
void net_poll_system(engine::ResMut<NetClient> net);

}  // namespace client
