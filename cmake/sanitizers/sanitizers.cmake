# Builds for developers that look for memory and undefined-behaviour faults:
# ./test.sh --sanitize (the test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer) and ./fuzz.sh (the libFuzzer targets of fuzz/).
# Both leave out the tracked allocation operators and the tracker's guard
# words, so the sanitizer sees each block exactly as the program asked for it.
# ubsan.supp and lsan.supp in this folder name the few third-party reports
# the runs accept. CI keeps the plain build.
option(VANTOR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VANTOR_FUZZ "Build the libFuzzer targets of fuzz/ (clang; implies VANTOR_SANITIZE)" OFF)

if(VANTOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with "
                        "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(VANTOR_SANITIZE ON)
endif()

if(VANTOR_SANITIZE)
  add_compile_definitions(VANTOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(VANTOR_FUZZ)
    # Coverage for the fuzzer in every library; only the targets link its main.
    set(coverage_ignore ${CMAKE_CURRENT_LIST_DIR}/coverage_ignore.txt)
    add_compile_options(-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=${coverage_ignore})
    # The list's digest in the flags, so that editing the list rebuilds what
    # it applies to (the compiler reads it, but no build rule names it).
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${coverage_ignore})
    file(MD5 ${coverage_ignore} coverage_ignore_digest)
    add_compile_definitions(VANTOR_COVERAGE_IGNORE=${coverage_ignore_digest})
  endif()
endif()
