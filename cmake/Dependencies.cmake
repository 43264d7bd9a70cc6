# Every third-party library comes from Debian 12 packages (scripts/install-deps.sh).
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(PkgConfig REQUIRED)

if(VO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VO_BUILD_BENCH AND NOT VO_FUZZ)
  find_package(benchmark REQUIRED)
endif()

# The engine modules without window or GL; the fuzz build compiles them too.
find_package(glm REQUIRED)
find_package(TinyGLTF REQUIRED)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
# stb's headers; its code is the system library `stb`.
add_library(vo_stb INTERFACE)
target_include_directories(vo_stb SYSTEM INTERFACE /usr/include/stb)

if(NOT VO_FUZZ)
  find_package(SDL2 REQUIRED)
  find_package(Freetype REQUIRED)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

  # Header-only libraries without a CMake package of their own.
  # Include asio as "vo_asio.h": the one wrapper that quiets a warning inside asio's own headers.
  add_library(vo_asio INTERFACE)
  target_include_directories(vo_asio INTERFACE ${CMAKE_CURRENT_LIST_DIR}/vo_asio)
  target_compile_definitions(vo_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
  target_link_libraries(vo_asio INTERFACE Threads::Threads)
endif()
