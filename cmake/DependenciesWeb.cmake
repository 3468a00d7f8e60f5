# The web build's libraries: static wasm builds in the prefix that
# scripts/web-deps.sh makes (HUEBOX_WEB_DEPS), under the target names the
# desktop build uses, so no layer needs a second link line. Libraries are
# linked by path: emcc turns some -lNAME into ports it would download.
set(HUEBOX_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the wasm dependencies")
if(NOT EXISTS "${HUEBOX_WEB_DEPS}/.complete-v1")
  message(FATAL_ERROR "The web dependencies are missing: run scripts/web-deps.sh")
endif()
set(_p "${HUEBOX_WEB_DEPS}")
find_package(Threads REQUIRED)

function(huebox_web_lib target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(_libs)
  foreach(l ${ARGN})
    list(APPEND _libs "${_p}/lib/${l}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_p}/include;${_p}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

huebox_web_lib(SDL2::SDL2 libSDL2.a)
huebox_web_lib(SDL2_mixer::SDL2_mixer libSDL2_mixer.a)
huebox_web_lib(SDL2_ttf::SDL2_ttf libSDL2_ttf.a libfreetype.a libz.a)
huebox_web_lib(SQLite::SQLite3 libsqlite3.a)
huebox_web_lib(fmt::fmt libfmt.a)
huebox_web_lib(huebox_minizip libminizip.a libz.a)
huebox_web_lib(PkgConfig::IMGUI libimgui.a)
set_property(TARGET PkgConfig::IMGUI APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_p}/include/imgui")
huebox_web_lib(PkgConfig::STB libstb.a)
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_p}/include/stb")
# GL comes from emscripten's GLES3 headers through engine/render/GlApi.h.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::EPOXY INTERFACE "${PROJECT_SOURCE_DIR}/cmake/web/include")
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)
# Fonts are files of the preloaded content; requests go through emscripten's fetch.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
add_library(huebox_curl INTERFACE)
target_link_options(huebox_curl INTERFACE -sFETCH=1)

huebox_web_lib(glm::glm)
huebox_web_lib(nlohmann_json::nlohmann_json)
# Header only, and only one header: taken from Debian's libexpected-dev as it is.
set(_tl "${CMAKE_BINARY_DIR}/web-headers")
file(COPY /usr/include/tl/expected.hpp DESTINATION "${_tl}/tl")
add_library(tl::expected INTERFACE IMPORTED GLOBAL)
set_target_properties(tl::expected PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_tl}")

add_library(huebox_bullet INTERFACE)
target_include_directories(huebox_bullet SYSTEM INTERFACE "${_p}/include/bullet")
target_link_libraries(huebox_bullet INTERFACE
  "${_p}/lib/libBulletDynamics.a" "${_p}/lib/libBulletCollision.a" "${_p}/lib/libLinearMath.a")

add_library(huebox_tweeny INTERFACE)
target_include_directories(huebox_tweeny SYSTEM INTERFACE "${_p}/include")

# Every translation unit: the coroutine header of the web's standard library,
# exceptions (the engine's error tiers use them).
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/cmake/web/include")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
