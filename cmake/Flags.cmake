# Warning and sanitizer flags for our own targets only (third-party code keeps its own).
add_library(qorv_flags INTERFACE)
target_compile_options(qorv_flags INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# g++ 12 reports false overlaps (-Wrestrict) inside optimised std::string concatenation, "text" + std::string.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(qorv_flags INTERFACE -Wno-restrict)
endif()
if(QORV_SANITIZE)
  target_compile_options(qorv_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(qorv_flags INTERFACE -fsanitize=address,undefined)
endif()
if(QORV_FUZZ)
  # Undefined behaviour ends the run, as in the dev preset, so that libFuzzer keeps the input that caused it.
  target_compile_options(qorv_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(qorv_flags INTERFACE -fsanitize=address,undefined)
endif()
