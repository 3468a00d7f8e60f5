# A recorded game plays back to the same events (--dump-events, line by line).
#   MODE=same       the bot plays FIRST..LAST with --record; the replay's trace
#                   equals the recorded run's, and it ends on the same level
#   MODE=cut        the recording is cut off at CUT_PERCENT of its size; the
#                   replay says so (exit 3) and its trace is a prefix of the run's
#   MODE=window     as same, but the headless recording is watched in a window
#                   (offscreen) at three times the speed
#   MODE=version    a recording whose game version differs is refused (exit 2)
# EXE is the game, WORK a scratch folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(recording ${WORK}/run.hbxr)

execute_process(COMMAND ${EXE} --headless --autoplay --level ${FIRST} --last-level ${LAST} --data-dir ${WORK}/data
                        --record ${recording} --dump-events ${WORK}/recorded.jsonl
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the recorded run failed (${code}):\n${out}\n${err}")
endif()
string(REGEX MATCH "the stored level is now ([0-9]+)" _ "${err}")
set(recorded_level ${CMAKE_MATCH_1})
file(STRINGS ${WORK}/recorded.jsonl recorded)
list(LENGTH recorded recorded_count)
if(recorded_count LESS 10 OR recorded_level STREQUAL "")
  message(FATAL_ERROR "the recorded run left too little to compare (${recorded_count} events):\n${err}")
endif()

function(compare_traces replayed_file whole)
  file(STRINGS ${replayed_file} replayed)
  list(LENGTH replayed replayed_count)
  if(whole AND NOT replayed_count EQUAL recorded_count)
    message(FATAL_ERROR "the replay sent ${replayed_count} events, the recorded run ${recorded_count}")
  endif()
  if(replayed_count GREATER recorded_count)
    message(FATAL_ERROR "the replay sent more events (${replayed_count}) than the recorded run (${recorded_count})")
  endif()
  if(replayed_count GREATER 0)
    math(EXPR last "${replayed_count} - 1")
    foreach(i RANGE ${last})
      list(GET recorded ${i} a)
      list(GET replayed ${i} b)
      if(NOT a STREQUAL b)
        math(EXPR line "${i} + 1")
        message(FATAL_ERROR "event ${line} differs:\n  recorded: ${a}\n  replayed: ${b}")
      endif()
    endforeach()
  endif()
  set(replayed_count ${replayed_count} PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "same" OR MODE STREQUAL "window")
  set(how --headless)
  if(MODE STREQUAL "window")
    set(ENV{SDL_VIDEODRIVER} offscreen)
    set(how --replay-speed 3)
  endif()
  execute_process(COMMAND ${EXE} ${how} --replay ${recording} --dump-events ${WORK}/replayed.jsonl
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the replay failed (${code}):\n${out}\n${err}")
  endif()
  compare_traces(${WORK}/replayed.jsonl TRUE)
  if(NOT out MATCHES "\"finished\":true,\"level\":${recorded_level}}")
    message(FATAL_ERROR "the replay did not end on level ${recorded_level}:\n${out}")
  endif()
elseif(MODE STREQUAL "cut")
  file(SIZE ${recording} size)
  math(EXPR keep "${size} * ${CUT_PERCENT} / 100")
  execute_process(COMMAND truncate -s ${keep} ${recording} RESULT_VARIABLE code)
  execute_process(COMMAND ${EXE} --headless --replay ${recording} --dump-events ${WORK}/replayed.jsonl
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 3 OR NOT err MATCHES "was cut off; it was replayed up to where it ends")
    message(FATAL_ERROR "a cut-off recording should replay to its end and say so (exit ${code}):\n${out}\n${err}")
  endif()
  compare_traces(${WORK}/replayed.jsonl FALSE)
  if(replayed_count EQUAL recorded_count OR replayed_count LESS 5)
    message(FATAL_ERROR "the cut-off replay sent ${replayed_count} of ${recorded_count} events")
  endif()
elseif(MODE STREQUAL "version")
  # The same length, so only the version differs: "0.1.0" becomes "x.1.0".
  execute_process(COMMAND sed -i "s/\"game_version\":\"./\"game_version\":\"x/" ${recording} RESULT_VARIABLE code)
  execute_process(COMMAND ${EXE} --headless --replay ${recording} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT code EQUAL 2 OR NOT err MATCHES "was recorded by huebox x[^;]*; huebox [0-9.]+ cannot replay it")
    message(FATAL_ERROR "a recording of another version should be refused (exit ${code}):\n${out}\n${err}")
  endif()
else()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
