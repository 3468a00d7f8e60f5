# The game as a web page: index.html, .js, .wasm and .data (the content,
# preloaded into the page's file system under /assets).
set_target_properties(huebox PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(huebox PRIVATE
  --shell-file "${PROJECT_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0 -lidbfs.js
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"ccall\"]")
set_property(TARGET huebox APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/shell.html")
