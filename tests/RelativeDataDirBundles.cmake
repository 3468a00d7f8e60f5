# Bundle mode with a relative --data-dir: the bundler's output in WORK/rel is
# found and loaded (the data folder is made absolute once, at start).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BUNDLER} --out ${WORK}/rel/AssetBundles RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the bundler exited with ${code}")
endif()
execute_process(COMMAND ${EXE} --headless --frames 120 --app-mode publishment --data-dir rel
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT "${out}${err}" MATCHES "asset bundle: configs/configfiles.assetbundle is loaded")
  message(FATAL_ERROR "the bundles were not loaded from the relative data folder (exit ${code}):\n${out}\n${err}")
endif()
