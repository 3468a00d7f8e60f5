# The test build runs under ASan and UBSan; any report fails the run. The fuzz
# build (clang) adds libFuzzer's coverage to every library; the tsan build runs
# the threaded paths under ThreadSanitizer.
add_library(huebox_sanitizers INTERFACE)
option(HUEBOX_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)
option(HUEBOX_TSAN "Build with ThreadSanitizer" OFF)
if(HUEBOX_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(huebox_sanitizers INTERFACE ${_san})
  target_link_options(huebox_sanitizers INTERFACE ${_san})
endif()
if(HUEBOX_FUZZ)
  # Coroutine frames trip the function-type check of this clang; it is left out.
  target_compile_options(huebox_sanitizers INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize=function -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(huebox_sanitizers INTERFACE -fsanitize=address,undefined -fno-sanitize=function)
endif()
if(HUEBOX_TSAN)
  target_compile_options(huebox_sanitizers INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(huebox_sanitizers INTERFACE -fsanitize=thread)
endif()
