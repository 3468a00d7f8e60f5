# `cmake --install` into a temporary root (DESTDIR) holds every file a desktop
# game installs; the installed game finds its installed content from its own
# prefix and starts headless from another folder; the desktop entry and the
# AppStream metadata validate. BUILD is the build tree, WORK a scratch folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
set(root ${WORK}/root)
set(ENV{DESTDIR} ${root})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr RESULT_VARIABLE code OUTPUT_QUIET
                ERROR_VARIABLE err)
unset(ENV{DESTDIR})
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()

set(id org.huebox.Huebox)
set(expected
  bin/huebox bin/huebox-levels
  share/huebox/Scenes/SplashScene.json share/huebox/Scenes/GameScene.json share/huebox/Settings/Build.json
  share/applications/${id}.desktop
  share/metainfo/${id}.metainfo.xml
  share/icons/hicolor/scalable/apps/${id}.svg
  share/man/man6/huebox.6.gz share/man/man6/huebox-levels.6.gz
  share/doc/huebox/copyright share/doc/huebox/changelog.gz)
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${root}/usr/${f})
    message(FATAL_ERROR "the install lacks /usr/${f}")
  endif()
endforeach()
file(GLOB_RECURSE stages RELATIVE ${root}/usr/share/huebox ${root}/usr/share/huebox/StageConfigs/*)
list(LENGTH stages stage_count)
if(stage_count LESS 100)
  message(FATAL_ERROR "the installed content holds only ${stage_count} stage files")
endif()

# The installed game, not told where its content is, finds it from its own prefix.
unset(ENV{HUEBOX_ASSETS})
set(game ${root}/usr/bin/huebox)
execute_process(COMMAND ${game} --version WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out MATCHES "content: ${root}/usr/share/huebox\n")
  message(FATAL_ERROR "the installed game does not use its installed content:\n${out}")
endif()
execute_process(COMMAND ${game} --headless --frames 60 --data-dir ${WORK}/data --dump-events ${WORK}/events.jsonl
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(STRINGS ${WORK}/events.jsonl events REGEX "Scene.Started")
if(NOT code EQUAL 0 OR NOT events)
  message(FATAL_ERROR "the installed game did not start (exit ${code}):\n${out}\n${err}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${root}/usr/share/applications/${id}.desktop
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate:\n${out}${err}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${root}/usr/share/metainfo/${id}.metainfo.xml
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate:\n${out}${err}")
endif()
