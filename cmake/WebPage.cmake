# The game as a web page: index.html, .js, .wasm and .data (the content,
# preloaded into the page's file system under /assets).
# The one font of the page, covering every language of the game.
set(HUEBOX_WEB_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "Font preloaded into the web page")
set_target_properties(huebox PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(huebox PRIVATE
  --shell-file "${PROJECT_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${HUEBOX_WEB_FONT}@/fonts/wqy-microhei.ttc"
  -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0 -lidbfs.js
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-functions.txt"
  -sEXPORTED_RUNTIME_METHODS=ccall)
set_property(TARGET huebox APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/shell.html")
