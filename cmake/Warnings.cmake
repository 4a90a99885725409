# Warnings and sanitizers for every target of the project (not for third-party code).
add_library(korvash_options INTERFACE)
target_compile_options(korvash_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 -Wno-sign-conversion -Wnon-virtual-dtor
                                                 -Wno-missing-field-initializers)
if(KORVASH_WERROR)
  target_compile_options(korvash_options INTERFACE -Werror)
endif()
if(KORVASH_SANITIZE)
  target_compile_options(korvash_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(korvash_options INTERFACE -fsanitize=address,undefined)
endif()
if(KORVASH_FUZZ)
  # Coverage feedback for libFuzzer in all of our code; only the fuzz targets link the fuzzer's main.
  target_compile_options(korvash_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
