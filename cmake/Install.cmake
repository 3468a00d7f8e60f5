# Installing the game as a Linux desktop game: the executables in bin/, the
# content in share/huebox/ (found by the installed executable from its own
# prefix), the desktop entry, the icons, the AppStream metadata and the manual
# pages; and the Debian package made from the same files (cpack -G DEB).
include(GNUInstallDirs)

set(HUEBOX_APP_ID "org.huebox.Huebox")
set(HUEBOX_HOMEPAGE_URL "https://huebox.org/" CACHE STRING "The game's home page (AppStream metadata; screenshots live under it)")
set(HUEBOX_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence as an SPDX expression")
set(HUEBOX_MAINTAINER "Huebox developers <dev@huebox.org>" CACHE STRING "The package maintainer")
string(TIMESTAMP HUEBOX_RELEASE_DATE "%Y-%m-%d" UTC)

install(TARGETS huebox huebox-levels RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/huebox)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${HUEBOX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${HUEBOX_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${HUEBOX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${HUEBOX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages and the package's documents are compressed as Debian wants them
# (gzip -9n: no name or time inside, so the bytes do not change between builds).
find_program(HUEBOX_GZIP gzip REQUIRED)
set(_docs ${PROJECT_BINARY_DIR}/packaging/doc)
file(MAKE_DIRECTORY ${_docs})
foreach(page huebox.6 huebox-levels.6)
  add_custom_command(OUTPUT ${_docs}/${page}.gz
    COMMAND ${HUEBOX_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/${page} > ${_docs}/${page}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${page} VERBATIM)
  list(APPEND _compressed ${_docs}/${page}.gz)
  install(FILES ${_docs}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
add_custom_command(OUTPUT ${_docs}/changelog.gz
  COMMAND ${HUEBOX_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${_docs}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(huebox_docs ALL DEPENDS ${_compressed} ${_docs}/changelog.gz)
install(FILES ${_docs}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- the Debian package ---
set(CPACK_PACKAGE_NAME huebox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Huebox developers")
set(CPACK_PACKAGE_CONTACT "${HUEBOX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: claim the grid with a sliding cube")
set(CPACK_PACKAGE_DESCRIPTION "Swipe a cube over a grid of cells: where it slides over unclaimed ground it
leaves a trail, and coming back claims the trail and every region it cut
off. Enemies patrol rows and columns. 606 levels in four grid sizes, dark
levels, picture levels and colour skins; mouse, keyboard or touch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${HUEBOX_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time rather than linked: the text fonts, the GL drivers and
# libcurl (opened when the first HTTP exchange starts).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libegl1, libgl1, libcurl4")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/DebianLayout.cmake)
# Installed files are readable by all, directories searchable: dpkg keeps these modes.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
