#pragma once

// asio's scheduler trips GCC's -Wnull-dereference at -O2 inside its own headers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <asio.hpp>
#pragma GCC diagnostic pop
