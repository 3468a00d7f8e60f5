# The test build runs under ASan and UBSan; any report fails the run.
add_library(huebox_sanitizers INTERFACE)
if(HUEBOX_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(huebox_sanitizers INTERFACE ${_san})
  target_link_options(huebox_sanitizers INTERFACE ${_san})
endif()
