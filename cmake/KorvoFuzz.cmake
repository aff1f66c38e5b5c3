# -DKORVO_FUZZ=ON: clang's libFuzzer with the address and undefined-behaviour
# sanitizers. Every target gets the coverage instrumentation, so the parsers'
# own libraries are explored, not only the harnesses; fuzz/ adds one
# fuzz-<harness> program each (target korvo_fuzzers).
option(KORVO_FUZZ "Build the fuzz harnesses with libFuzzer and the sanitizers (clang)" OFF)
if(KORVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORVO_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  # clang 14 cannot emit the function-type check's prologue for coroutine
  # frames ("Cannot represent a difference across sections"): that one check
  # is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # The warning set is tuned for GCC and enforced by the normal build; here
  # clang's other warnings and the GCC-only flags only inform.
  add_compile_options(-Wno-error -Wno-unused-command-line-argument -Wno-unknown-warning-option)
  add_link_options(-fsanitize=address,undefined)
endif()
