# The include direction, checked on the sources: every layer includes only
# itself and the layers below it (engine < framework < services < game <
# apps), and inside game/ every folder includes only the folders below it.
# A header or source that breaks a rule is named with the include; the check
# fails when there is any.
#
#   cmake -DSOURCE_DIR=<checkout> -P tests/CheckIncludes.cmake
#
# A rule is a unit (a folder, or a single file) and the units it may include.
# A unit may also forbid a folder that its rule allows (forbid_<unit>).
# A file belongs to the longest unit that is a prefix of its path; folders
# not named here belong to their layer (or, under game/, to the game's
# feature rule below), so a new folder needs no edit until it is shared.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckIncludes: set SOURCE_DIR to the checkout")
endif()

set(_below_game services framework engine)
# The level's plain data types, at the bottom of the game: no engine at all.
set(rule_game/level/SharedTypes.h)
set(rule_game/level/StageConfig.h game/level/SharedTypes.h)
set(_level_data game/level/SharedTypes.h game/level/StageConfig.h)

set(rule_engine engine)
set(rule_framework framework engine)
set(rule_services services framework engine)
# The shared game types: events, skins, lighting, localisation.
set(rule_game/shared game/shared ${_level_data} ${_below_game})
# The level's rules: plain data and functions over the level data, maths only.
set(rule_game/level/grid game/level/grid ${_level_data})
set(rule_game/level game/level game/level/grid game/shared ${_below_game})
set(rule_game/ui game/ui game/level game/level/grid game/shared ${_below_game})
# The composition root: the application, its scenes and states; it puts every folder together.
set(rule_game/app game ${_below_game})
# Any other game folder is a feature (the bot, the editor, the showcase): it
# builds on the level, the views and the shared types, and on other features,
# but never on the composition root that registers it.
set(rule_game game ${_below_game})
set(forbid_game game/app)
set(rule_apps apps game ${_below_game})
set(_units game/level/SharedTypes.h game/level/StageConfig.h game/level/grid game/level game/ui game/shared game/app
           game engine framework services apps)
# Units that allow no angle-bracket header with a folder except these (the
# standard library has no folder in its names).
set(angle_game/level/grid glm)
set(angle_game/level/SharedTypes.h glm)
set(angle_game/level/StageConfig.h glm)

function(unit_of path out)
  set(best "")
  set(bestLength 0)
  foreach(u IN LISTS _units)
    string(LENGTH "${u}" n)
    if(path STREQUAL u)
      set(best "${u}")
      break()
    endif()
    string(FIND "${path}" "${u}/" at)
    if(at EQUAL 0 AND n GREATER bestLength)
      set(best "${u}")
      set(bestLength ${n})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The feature folder of a path under game/ that no rule names, e.g. game/editor.
function(feature_of path out)
  string(REGEX MATCH "^game/[^/]+" f "${path}")
  set(${out} "${f}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _files RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp ${SOURCE_DIR}/framework/*.h ${SOURCE_DIR}/framework/*.cpp
     ${SOURCE_DIR}/services/*.h ${SOURCE_DIR}/services/*.cpp ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp
     ${SOURCE_DIR}/apps/*.h ${SOURCE_DIR}/apps/*.cpp)

set(_broken 0)
foreach(f IN LISTS _files)
  unit_of("${f}" unit)
  if(unit STREQUAL "")
    continue()
  endif()
  set(allowed ${rule_${unit}})
  if(unit STREQUAL "game")
    feature_of("${f}" own)
    list(APPEND allowed "${own}")
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS _lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(inc "${CMAKE_MATCH_1}")
      if(DEFINED angle_${unit} AND inc MATCHES "/")
        string(REGEX MATCH "^[^/]+" top "${inc}")
        if(NOT top IN_LIST angle_${unit})
          message("${f}: <${inc}>: ${unit} uses the standard library and ${angle_${unit}} only")
          math(EXPR _broken "${_broken} + 1")
        endif()
      endif()
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(inc "${CMAKE_MATCH_1}")
    unit_of("${inc}" target)
    if(target STREQUAL "")
      continue()  # not a project header
    endif()
    set(ok FALSE)
    foreach(a IN LISTS allowed)
      string(FIND "${inc}" "${a}/" at)
      if(inc STREQUAL a OR at EQUAL 0)
        set(ok TRUE)
        break()
      endif()
    endforeach()
    foreach(a IN LISTS forbid_${unit})
      string(FIND "${inc}" "${a}/" at)
      if(at EQUAL 0)
        set(ok FALSE)
      endif()
    endforeach()
    if(NOT ok)
      message("${f}: \"${inc}\": ${unit} may include only ${allowed}")
      math(EXPR _broken "${_broken} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH _files _count)
if(_broken GREATER 0)
  message(FATAL_ERROR "CheckIncludes: ${_broken} includes point against the layers (in ${_count} files)")
endif()
message(STATUS "CheckIncludes: ${_count} files, every include points downward")
