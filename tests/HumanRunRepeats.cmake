# The level runner with the human model gives the same lines twice for one
# seed (however the levels are shared out) and other lines for another seed.
# Levels 1-11 hold 11x11, 13x13, 17x17 and 17x25 ones and a dark one.
# RUNNER and EXE as in the test.
function(run_levels seed jobs result)
  execute_process(COMMAND ${RUNNER} --from 1 --to 11 --chunk 3 --jobs ${jobs} --game ${EXE}
                          --human delay=250,jitter=150,turns=2,seed=${seed}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT out MATCHES "verified: [0-9]+/11 won")
    message(FATAL_ERROR "the runner gave no result for seed ${seed}:\n${out}\n${err}")
  endif()
  set(${result} "${out}" PARENT_SCOPE)
endfunction()
run_levels(1 2 first)
run_levels(1 3 again)
run_levels(2 2 other)
if(NOT first STREQUAL again)
  message(FATAL_ERROR "two runs with seed 1 differ:\n${first}\n---\n${again}")
endif()
if(first STREQUAL other)
  message(FATAL_ERROR "seeds 1 and 2 gave the same lines: the model's draws do not reach the game:\n${first}")
endif()
