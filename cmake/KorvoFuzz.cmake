# -DKORVO_FUZZ=ON: clang's libFuzzer with the address and undefined-behaviour
# sanitizers. Every target gets the coverage instrumentation, so the parsers'
# own libraries are explored, not only the harnesses; fuzz/ adds one
# fuzz-<harness> program each (target korvo_fuzzers).
option(KORVO_FUZZ "Build the fuzz harnesses with libFuzzer and the sanitizers (clang)" OFF)
if(KORVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORVO_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
