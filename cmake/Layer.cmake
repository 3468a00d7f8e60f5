# huebox_layer(NAME DIR DEPS...): one static library per layer, made of every
# source under DIR, so a new file needs no edit here.
function(huebox_layer name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN} huebox_sanitizers PRIVATE huebox_warnings)
endfunction()
