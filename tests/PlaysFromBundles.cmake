# Publishment mode from the bundler's output, with a relative --data-dir (made
# absolute once, at start): the bot wins the first two levels from bundles.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BUNDLER} --out ${WORK}/rel/AssetBundles RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the bundler exited with ${code}")
endif()
execute_process(COMMAND ${EXE} --headless --autoplay --level 1 --last-level 2 --app-mode publishment --data-dir rel
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT code EQUAL 0 OR NOT out MATCHES "\"ID\":1,[^\n]*\"won\":true.*\"ID\":2,[^\n]*\"won\":true")
  message(FATAL_ERROR "publishment mode did not play from the bundles (exit ${code}):\n${out}\n${err}")
endif()
if("${err}" MATCHES "is not loaded")
  message(FATAL_ERROR "an asset was asked of a bundle that is not loaded:\n${err}")
endif()
