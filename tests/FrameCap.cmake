# A windowed run of 60 frames at --fps 30 lasts at least 2 s of wall time
# (a lower bound only: a busy machine makes it longer, never shorter).
string(TIMESTAMP start "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen
  ${EXE} --frames 60 --fps 30 --data-dir ${DATA} RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
string(TIMESTAMP stop "%s")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\n${err}")
endif()
math(EXPR seconds "${stop} - ${start}")
# Whole seconds on both ends: 60 frames at 30 a second end at least 1 s after the start.
if(seconds LESS 1)
  message(FATAL_ERROR "60 frames at --fps 30 took under a second: the cap did not hold")
endif()
