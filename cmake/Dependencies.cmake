find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

if(NOT EXISTS "${QORV_QUICKJS_DIR}/quickjs.c")
  message(FATAL_ERROR "QuickJS sources not found in ${QORV_QUICKJS_DIR}: run the set-up script first (scripts/setup.sh)")
endif()

# QuickJS is built as C without our warnings and without UBSan: it passes null pointers to memcpy on purpose.
add_library(quickjs STATIC
  ${QORV_QUICKJS_DIR}/quickjs.c
  ${QORV_QUICKJS_DIR}/libregexp.c
  ${QORV_QUICKJS_DIR}/libunicode.c
  ${QORV_QUICKJS_DIR}/cutils.c
  ${QORV_QUICKJS_DIR}/libbf.c)
target_include_directories(quickjs SYSTEM PUBLIC ${QORV_QUICKJS_DIR})
target_compile_definitions(quickjs PRIVATE _GNU_SOURCE CONFIG_VERSION="2021-03-27" CONFIG_BIGNUM)
target_compile_options(quickjs PRIVATE -O2 -w)
if(QORV_SANITIZE)
  target_compile_options(quickjs PRIVATE -fsanitize=address -fno-omit-frame-pointer)
endif()
target_link_libraries(quickjs PUBLIC m Threads::Threads)
