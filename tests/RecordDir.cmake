# huebox-levels --record-dir keeps one recording per won level; replaying
# each ends on the level after it. RUNNER, EXE and WORK as in the test.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${RUNNER} --from 4 --to 6 --jobs 2 --game ${EXE} --record-dir ${WORK}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out MATCHES "verified: 3/3 won")
  message(FATAL_ERROR "the runner failed (${code}):\n${out}\n${err}")
endif()
foreach(level 4 5 6)
  set(file ${WORK}/level-00${level}.hbxr)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "no recording of the won level ${level}")
  endif()
  math(EXPR after "${level} + 1")
  execute_process(COMMAND ${EXE} --headless --replay ${file} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT out MATCHES "\"finished\":true,\"level\":${after}}")
    message(FATAL_ERROR "the recording of level ${level} does not replay to its win (${code}):\n${out}\n${err}")
  endif()
endforeach()
