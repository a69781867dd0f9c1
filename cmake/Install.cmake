# Installing like a desktop game: the binary and its data under the prefix, a
# launcher on the PATH that starts the game in its data folder, a menu entry,
# icons made from the cat's standing frame, and a manual page.
include(GNUInstallDirs)

set(POUNCE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/pounce)
set(POUNCE_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/pounce)

# The launcher finds the game and its data relative to itself, so the
# installed tree can be moved as a whole.
file(RELATIVE_PATH POUNCE_DATA_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${POUNCE_DATA_DIR})
file(RELATIVE_PATH POUNCE_GAME_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${POUNCE_GAME_DIR}/pounce)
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

install(TARGETS pounce RUNTIME DESTINATION ${POUNCE_GAME_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/pounce DESTINATION ${CMAKE_INSTALL_BINDIR})
# The level maker's check (cmake/Tools.cmake builds it) beside the launcher;
# it finds the data folder relative to itself, as the launcher does.
install(PROGRAMS $<TARGET_FILE:pounce-levelcheck> DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${POUNCE_RES_DIR} DESTINATION ${POUNCE_DATA_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/pounce.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${POUNCE_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/pounce-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pounce.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/pounce.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
