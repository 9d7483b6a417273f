# Debian 12 packages only (scripts/bootstrap installs them). Each becomes a nimbrel::<name> target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(Freetype REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(nimbrel_sdl2 INTERFACE)
if(TARGET SDL2::SDL2)
  target_link_libraries(nimbrel_sdl2 INTERFACE SDL2::SDL2)
else()
  target_include_directories(nimbrel_sdl2 INTERFACE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(nimbrel_sdl2 INTERFACE ${SDL2_LIBRARIES})
endif()
add_library(nimbrel::sdl2 ALIAS nimbrel_sdl2)

# stb ships headers only (libstb-dev) plus a shared library with the implementations.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(nimbrel_stb INTERFACE)
target_include_directories(nimbrel_stb INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(nimbrel_stb INTERFACE ${STB_LIBRARY})
add_library(nimbrel::stb ALIAS nimbrel_stb)

set(NIMBREL_DEJAVU_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "UI font")
# The loopback data server of `make run` (tools/dataserver): the folder it serves and its certificate.
set(NIMBREL_DATA_SERVER_DIR "${CMAKE_BINARY_DIR}/dataserver")
set(NIMBREL_DATA_SERVER_FOLDER "${NIMBREL_DATA_SERVER_DIR}/www")
set(NIMBREL_DATA_SERVER_CERTIFICATE "${NIMBREL_DATA_SERVER_DIR}/certificate.pem")
set(NIMBREL_DATA_SERVER_KEY "${NIMBREL_DATA_SERVER_DIR}/key.pem")

# Where the simulator fetches its data from. A publisher points these at its own server:
#   cmake --preset dev -DNIMBREL_DATA_SERVER_URL=https://data.example.org -DNIMBREL_DATA_SERVER_CA=
# (an empty CA file trusts the system's certificate store).
set(NIMBREL_DATA_SERVER_URL "https://127.0.0.1:8443" CACHE STRING "Base address of the simulator-data server")
set(NIMBREL_DATA_SERVER_CA "${NIMBREL_DATA_SERVER_CERTIFICATE}" CACHE FILEPATH
    "CA bundle that signs the data server's certificate (empty: the system store)")
# The system store can never vouch for the loopback server's self-signed certificate, so with the loopback
# address an empty CA (build trees configured before the server existed) means the build's own certificate.
set(NIMBREL_DATA_SERVER_CA_FILE "${NIMBREL_DATA_SERVER_CA}")
if(NIMBREL_DATA_SERVER_CA_FILE STREQUAL "" AND NIMBREL_DATA_SERVER_URL MATCHES "^https://(127\\.0\\.0\\.1|localhost)[:/]")
  set(NIMBREL_DATA_SERVER_CA_FILE "${NIMBREL_DATA_SERVER_CERTIFICATE}")
endif()
# The promotion banner's list of pictures and links; by default the sample list the build publishes on the
# loopback data server (data/Promo). The list is fetched with the data server's trust; its pictures may be
# hosted anywhere, so they are trusted through the system store unless NIMBREL_PROMO_CA names the PEM file of
# their own authority. The sample list's pictures lie on the loopback server, so with that list an empty
# promo CA means the build's own certificate.
set(NIMBREL_PROMO_LIST_URL "${NIMBREL_DATA_SERVER_URL}/Nimbrel/Promo/Banners.json" CACHE STRING
    "HTTPS address of the promotion banner list")
set(NIMBREL_PROMO_CA "" CACHE FILEPATH "CA bundle that signs the banner pictures' servers (empty: the system store)")
set(NIMBREL_PROMO_CA_FILE "${NIMBREL_PROMO_CA}")
if(NIMBREL_PROMO_CA_FILE STREQUAL "" AND NIMBREL_PROMO_LIST_URL MATCHES "^https://(127\\.0\\.0\\.1|localhost)[:/]")
  set(NIMBREL_PROMO_CA_FILE "${NIMBREL_DATA_SERVER_CERTIFICATE}")
endif()
# The port the loopback server listens on: the one of the address when it names one.
if(NIMBREL_DATA_SERVER_URL MATCHES ":([0-9]+)/?$")
  set(NIMBREL_DATA_SERVER_PORT ${CMAKE_MATCH_1})
else()
  set(NIMBREL_DATA_SERVER_PORT 443)
endif()
