# Every third-party library the project links, found the way Debian 12 ships it
# (or, for the web build, as scripts/web-deps.sh builds them into its prefix).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/DependenciesWeb.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
# The engine opens libcurl when the first HTTP exchange starts
# (engine/net/CurlLibrary.h), so it takes only the headers.
add_library(huebox_curl INTERFACE)
target_include_directories(huebox_curl SYSTEM INTERFACE ${CURL_INCLUDE_DIRS})
find_package(nlohmann_json CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(tl-expected CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# Bullet's config file is broken on Debian; the find module gives variables only.
find_package(Bullet REQUIRED)
add_library(huebox_bullet INTERFACE)
target_include_directories(huebox_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(huebox_bullet INTERFACE ${BULLET_LIBRARIES})

# Asset bundles are zip archives, read with zlib's minizip (also on the web).
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
add_library(huebox_minizip INTERFACE)
target_link_libraries(huebox_minizip INTERFACE PkgConfig::MINIZIP)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(huebox_tweeny INTERFACE)
target_include_directories(huebox_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

if(HUEBOX_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
endif()
if(HUEBOX_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
