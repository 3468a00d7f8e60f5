# Run by CPack after it installed the files for the Debian package: Debian
# keeps games in /usr/games (which is on every user's PATH). The content stays
# at ../share/huebox from there, where the executables look for it.
foreach(staging ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
  set(bin "${staging}/usr/bin")
  if(IS_DIRECTORY "${bin}")
    file(MAKE_DIRECTORY "${staging}/usr/games")
    file(GLOB programs "${bin}/*")
    foreach(program ${programs})
      get_filename_component(name "${program}" NAME)
      file(RENAME "${program}" "${staging}/usr/games/${name}")
    endforeach()
    file(REMOVE_RECURSE "${bin}")
  endif()
endforeach()
