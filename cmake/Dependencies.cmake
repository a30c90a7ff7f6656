find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus Test)
# QScintilla for Qt 6 ships no CMake package.
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h PATH_SUFFIXES qt6 x86_64-linux-gnu/qt6 REQUIRED)
add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
set_target_properties(QScintilla::QScintilla PROPERTIES
  IMPORTED_LOCATION "${QSCINTILLA_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "Qt6::Widgets")
# Only the editor module links it; the programs open the module from here in the build tree and from
# <prefix>/lib/qorvane when installed.
set(QORV_MODULE_BUILD_DIR ${CMAKE_BINARY_DIR}/lib/qorvane)
set(QORV_MODULE_INSTALL_DIR lib/qorvane)
set(CMAKE_BUILD_RPATH ${QORV_MODULE_BUILD_DIR})

pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

if(NOT EXISTS "${QORV_QUICKJS_DIR}/quickjs.c")
  message(FATAL_ERROR "QuickJS sources not found in ${QORV_QUICKJS_DIR}: run the set-up script first (scripts/setup.sh)")
endif()
file(SHA256 "${CMAKE_SOURCE_DIR}/scripts/quickjs-interrupts.patch" _qorv_quickjs_patch)
set(_qorv_quickjs_mark "")
if(EXISTS "${QORV_QUICKJS_DIR}/.qorv-patch")
  file(STRINGS "${QORV_QUICKJS_DIR}/.qorv-patch" _qorv_quickjs_mark LIMIT_COUNT 1)
endif()
if(NOT _qorv_quickjs_mark STREQUAL _qorv_quickjs_patch)
  message(FATAL_ERROR "QuickJS sources in ${QORV_QUICKJS_DIR} lack the current scripts/quickjs-interrupts.patch: run the set-up script first (scripts/setup.sh)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scripts/quickjs-interrupts.patch")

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
