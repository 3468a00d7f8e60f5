# The bot gives up on a hand-made 11 x 11 stage whose interior is all walls:
# the run ends with the level's result (not won) and exit code 4.
include(${CMAKE_CURRENT_LIST_DIR}/AssetsWithStage.cmake)
execute_process(COMMAND ${EXE} --headless --autoplay --level 1 --last-level 1 --assets ${WORK}/assets
  --data-dir ${WORK}/data RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_QUIET TIMEOUT 120)
if(NOT code EQUAL 4 OR NOT out MATCHES "\"ID\":1.*\"won\":false")
  message(FATAL_ERROR "huebox exited with ${code}:\n${out}")
endif()
