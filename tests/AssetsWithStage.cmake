# A content folder ${WORK}/assets that links every folder of ${ASSETS} but
# holds the stage file ${STAGE} as level 1's stage (Stage_1111_1) alone.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets/StageConfigs)
file(GLOB entries RELATIVE ${ASSETS} ${ASSETS}/*)
foreach(entry ${entries})
  if(NOT entry STREQUAL "StageConfigs")
    file(CREATE_LINK ${ASSETS}/${entry} ${WORK}/assets/${entry} SYMBOLIC)
  endif()
endforeach()
file(COPY_FILE ${STAGE} ${WORK}/assets/StageConfigs/Stage_1111_1.json)
