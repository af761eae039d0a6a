# Every outside library the project links, found once and bundled as kaxolin::deps.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# simdjson reads answers into the read-only documents models are built from.
find_package(simdjson REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# The Secret Service: compiled against, not linked (its target below keeps only its headers);
# kit/store/SecretServiceStore opens it when a store first asks for the service.
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo pango)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The named pictures: icons of the installed icon theme and the drawings of the image manifests.
# Compiled against, not linked (its target below keeps only its headers): kit/ui/SvgLibrary opens it
# when a document is first read (a start whose icons come from the disk cache loads none of it).
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
# Libraries opened when first used are compiled against only.
foreach(opened PkgConfig::SECRET PkgConfig::RSVG)
  set_target_properties(${opened} PROPERTIES INTERFACE_LINK_LIBRARIES "" INTERFACE_LINK_OPTIONS "" INTERFACE_LINK_DIRECTORIES "")
endforeach()

add_library(kaxolin_deps INTERFACE)
add_library(kaxolin::deps ALIAS kaxolin_deps)
target_link_libraries(kaxolin_deps INTERFACE
  nlohmann_json::nlohmann_json simdjson::simdjson OpenSSL::Crypto OpenSSL::SSL CURL::libcurl
  PkgConfig::ICU PkgConfig::SECRET PkgConfig::CAIRO PkgConfig::PANGO
  PkgConfig::TURBOJPEG PkgConfig::PNG PkgConfig::SDL2 PkgConfig::RSVG Threads::Threads ${CMAKE_DL_LIBS})

# The test support library (linked by the tests and benchmarks) is built on GoogleTest.
if(KAXOLIN_TESTS OR KAXOLIN_BENCH)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
# SQLite: the local stand-in's database.
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
# cpp-httplib: the loopback test servers and the tests' and benchmarks' clients. Debian ships it as a
# compiled library built with TLS and compression; the pkg-config target carries the matching
# definitions, which users of httplib.h must share.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# zlib: the stand-in's answer cache gzips the answers it keeps.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# libmicrohttpd: the local stand-in's HTTP server.
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd)
if(KAXOLIN_BENCH)
  find_package(benchmark REQUIRED)
endif()
# The page engine of the in-app browser (WebKitGTK on GTK 3). Only kit/web/module/ includes it, built
# into a module of its own that kit opens on first use, so nothing else links or sees GTK.
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1 gtk+-3.0)
