#include "ui/screens/screens_plugin.h"

#include "ui/screens/admin_accounts.h"

namespace client {

void screens_plugin(engine::App& app) {
    app.init_resource<AdminAccounts>();
}

}  // namespace client
