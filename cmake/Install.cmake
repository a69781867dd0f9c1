# Installing like a desktop game: the game and its data under the prefix, a
# menu entry, icons made from the cat's standing frame, AppStream metadata and
# manual pages. By default the game goes to libexec/pounce/ with a launcher on
# the PATH; a distribution's layout (Debian's /usr/games and
# /usr/share/games/pounce) is set with the three folders below. A game folder
# that is the launcher's folder puts the game itself on the PATH.
include(GNUInstallDirs)

set(POUNCE_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
  "Where the launcher and pounce-levelcheck go, relative to the prefix")
set(POUNCE_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/pounce CACHE STRING
  "Where the game's executable goes, relative to the prefix")
set(POUNCE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/pounce CACHE STRING
  "Where the game's data folder (res/) goes, relative to the prefix")
foreach(folder POUNCE_INSTALL_BINDIR POUNCE_INSTALL_GAMEDIR POUNCE_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${folder}}")
    message(FATAL_ERROR "${folder} is relative to the prefix, so that the installed tree can move as a whole")
  endif()
endforeach()

# The game and the level check find the data relative to themselves, so the
# installed tree can be moved as a whole.
file(RELATIVE_PATH POUNCE_DATA_FROM_BIN /prefix/${POUNCE_INSTALL_BINDIR} /prefix/${POUNCE_INSTALL_DATADIR})
file(RELATIVE_PATH POUNCE_DATA_FROM_GAME /prefix/${POUNCE_INSTALL_GAMEDIR} /prefix/${POUNCE_INSTALL_DATADIR})
file(RELATIVE_PATH POUNCE_GAME_FROM_BIN /prefix/${POUNCE_INSTALL_BINDIR} /prefix/${POUNCE_INSTALL_GAMEDIR}/pounce)
target_compile_definitions(pounce PRIVATE POUNCE_DATA_FROM_GAME="${POUNCE_DATA_FROM_GAME}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/pounce.in ${CMAKE_BINARY_DIR}/packaging/pounce @ONLY)

add_executable(makeicon ${CMAKE_SOURCE_DIR}/tools/icon/makeicon.cpp)
target_link_libraries(makeicon PRIVATE PkgConfig::ALLEGRO)

set(POUNCE_ICON_SIZES 64 128)
set(POUNCE_ICONS)
foreach(size ${POUNCE_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/pounce-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND makeicon ${POUNCE_RES_DIR}/cat.bmp ${size} ${icon}
    DEPENDS makeicon ${POUNCE_RES_DIR}/cat.bmp
    COMMENT "Making the ${size}x${size} icon")
  list(APPEND POUNCE_ICONS ${icon})
endforeach()
add_custom_target(pounce_icons ALL DEPENDS ${POUNCE_ICONS})
add_dependencies(pounce_icons pounce_res)

# Everything the install copies out of the build folder, built by one target
# that scripts/play.sh builds, so that `cmake --install build` works after
# either build; a new installed target joins it here.
add_custom_target(pounce_installable)
add_dependencies(pounce_installable pounce pounce_res pounce_icons pounce-levelcheck)

install(TARGETS pounce RUNTIME DESTINATION ${POUNCE_INSTALL_GAMEDIR})
if(NOT POUNCE_INSTALL_GAMEDIR STREQUAL POUNCE_INSTALL_BINDIR)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/pounce DESTINATION ${POUNCE_INSTALL_BINDIR})
endif()
# The level maker's check (cmake/Tools.cmake builds it) beside the launcher;
# it finds the data folder relative to itself, as the game does.
install(PROGRAMS $<TARGET_FILE:pounce-levelcheck> DESTINATION ${POUNCE_INSTALL_BINDIR})
install(DIRECTORY ${POUNCE_RES_DIR} DESTINATION ${POUNCE_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/pounce.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/io.github.pounce_game.Pounce.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${POUNCE_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/pounce-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pounce.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/pounce.6 ${CMAKE_SOURCE_DIR}/packaging/pounce-levelcheck.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
