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

if(NOT VO_FUZZ)
  find_package(SDL2 REQUIRED)
  find_package(glm REQUIRED)
  find_package(TinyGLTF REQUIRED)
  find_package(Freetype REQUIRED)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)

  # Header-only libraries without a CMake package of their own.
  add_library(vo_stb INTERFACE)
  target_include_directories(vo_stb SYSTEM INTERFACE /usr/include/stb)
  add_library(vo_asio INTERFACE)
  target_compile_definitions(vo_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
  target_link_libraries(vo_asio INTERFACE Threads::Threads)
endif()
