# Plays a hand-made 11 x 11 stage in place of level 1, headless, with four
# scripted swipes that win it: the first claim cuts off the enemy's one-cell
# pocket (it explodes), the last trail seals the final open cell from every
# wall. The event dump must show the attempt's start, the change to play,
# progress rising to 1 and the restart straight into play, in that order.
include(${CMAKE_CURRENT_LIST_DIR}/AssetsWithStage.cmake)
execute_process(COMMAND ${EXE} --headless --frames 900 --assets ${WORK}/assets --data-dir ${WORK}/data
  --dump-events ${WORK}/events.jsonl --swipes left,up,right,down RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "huebox exited with ${code}")
endif()
file(STRINGS ${WORK}/events.jsonl events)
set(expect "Game.Start" "Game.ChangeState" "UIGame.RefreshProgress" "Game.Restart")
set(step 0)
set(progress "")
foreach(line ${events})
  list(GET expect ${step} wanted)
  if(line MATCHES "\"UIGame.RefreshProgress\".*\"Progress\":([0-9.e+-]+)")
    set(progress ${CMAKE_MATCH_1})
  endif()
  if(step EQUAL 1 AND NOT line MATCHES "\"State\":1")
    continue()  # the change to play, not to the title page
  endif()
  if(step EQUAL 2 AND NOT progress STREQUAL "1.0")
    continue()  # progress until it reaches 1
  endif()
  if(step EQUAL 3 AND NOT line MATCHES "\"State\":1")
    continue()
  endif()
  if(line MATCHES "\"${wanted}\"")
    math(EXPR step "${step} + 1")
    list(LENGTH expect n)
    if(step EQUAL n)
      message(STATUS "won: ${line}")
      return()
    endif()
  endif()
endforeach()
message(FATAL_ERROR "the events stop before '${wanted}' (last progress ${progress})")
