#pragma once

#include <cstdint>
#include <vector>

#include "proto/records.h"

namespace client {

// The account list of the account-management screen.
struct AdminAccounts {
    std::vector<game::AdminAccountInfo> accounts;
    uint64_t rev = 0;
};

}  // namespace client
