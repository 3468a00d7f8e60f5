# Runs EXE with ARGS and checks its exit code (EXPECT) and, optionally, that
# its output matches OUTPUT_MATCH.
execute_process(COMMAND ${EXE} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL ${EXPECT})
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT}\n${out}\n${err}")
endif()
if(DEFINED OUTPUT_MATCH AND NOT "${out}${err}" MATCHES "${OUTPUT_MATCH}")
  message(FATAL_ERROR "output does not mention '${OUTPUT_MATCH}':\n${out}\n${err}")
endif()
