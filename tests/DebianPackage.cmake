# cpack -G DEB makes a package of the build: the game in /usr/games, its
# content, desktop entry and metadata, dependencies computed from the
# executables' libraries; lintian (where installed) reports no error.
# BUILD is the build tree, WORK a scratch folder.
file(REMOVE_RECURSE ${WORK})
get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
execute_process(COMMAND ${cmake_bin}/cpack -G DEB -B ${WORK} --config ${BUILD}/CPackConfig.cmake
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB packages ${WORK}/huebox_*.deb)
if(NOT code EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack failed (${code}):\n${out}\n${err}")
endif()
list(GET packages 0 package)
execute_process(COMMAND dpkg-deb -f ${package} Depends Section OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "libsdl2-2.0-0 \\(>= " OR NOT fields MATCHES "libbullet" OR NOT fields MATCHES "Section: games")
  message(FATAL_ERROR "the package's fields lack the computed dependencies:\n${fields}")
endif()
execute_process(COMMAND dpkg-deb -c ${package} OUTPUT_VARIABLE files)
foreach(f ./usr/games/huebox ./usr/games/huebox-levels ./usr/share/applications/org.huebox.Huebox.desktop
          ./usr/share/metainfo/org.huebox.Huebox.metainfo.xml ./usr/share/huebox/Scenes/GameScene.json
          ./usr/share/man/man6/huebox.6.gz ./usr/share/doc/huebox/copyright)
  string(FIND "${files}" " ${f}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${f}")
  endif()
endforeach()
find_program(LINTIAN lintian)
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} ${package} OUTPUT_VARIABLE report ERROR_VARIABLE ignored)
  if(report MATCHES "(^|\n)E: ")
    message(FATAL_ERROR "lintian reports errors:\n${report}")
  endif()
endif()
