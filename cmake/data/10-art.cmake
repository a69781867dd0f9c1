# Art, font and sounds: every res file but the maps is compiled at build time
# by pounce_artc from the text sources under assets/.

# The compilers are a library of their own, so that the unit suite can read
# scores the way the build does.
file(GLOB POUNCE_ARTC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/*.cpp)
list(REMOVE_ITEM POUNCE_ARTC_SOURCES ${CMAKE_SOURCE_DIR}/tools/art/main.cpp)
add_library(pounce_art STATIC ${POUNCE_ARTC_SOURCES})
target_include_directories(pounce_art PUBLIC ${CMAKE_SOURCE_DIR}/tools/art)
# The sheets' flag names take their bytes from the game's own header.
target_include_directories(pounce_art PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(pounce_art PUBLIC PkgConfig::ALLEGRO m)
# The sheets' flag names take their bytes from the game's own header.
target_include_directories(pounce_art PRIVATE ${CMAKE_SOURCE_DIR}/src)
add_executable(pounce_artc ${CMAKE_SOURCE_DIR}/tools/art/main.cpp)
target_link_libraries(pounce_artc PRIVATE pounce_art)

set(POUNCE_ART_DIR ${CMAKE_SOURCE_DIR}/assets/art)
set(POUNCE_ART_OUTPUTS)

# A sheet is rebuilt when its manifest or any picture in its folder changes.
function(pounce_art_sheet manifest pictures output)
  file(GLOB xpms CONFIGURE_DEPENDS ${POUNCE_ART_DIR}/${pictures})
  set(outputs ${POUNCE_RES_DIR}/${output} ${ARGN})
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND pounce_artc sheet ${POUNCE_ART_DIR}/${manifest} ${POUNCE_RES_DIR}/${output} ${ARGN}
    DEPENDS pounce_artc ${POUNCE_ART_DIR}/${manifest} ${xpms}
    COMMENT "Drawing res/${output}"
    VERBATIM)
  set(POUNCE_ART_OUTPUTS ${POUNCE_ART_OUTPUTS} ${outputs} PARENT_SCOPE)
endfunction()

pounce_art_sheet(tileset.sheet tiles/*.xpm tileset.bmp ${POUNCE_RES_DIR}/tileflag.tsf)
pounce_art_sheet(itemset.sheet items/*.xpm itemset.bmp)
pounce_art_sheet(cat.sheet cat/*.xpm cat.bmp)
pounce_art_sheet(hook.sheet hook.xpm hook.bmp)
pounce_art_sheet(bullet.sheet bullet.xpm bullet.bmp)

add_custom_command(
  OUTPUT ${POUNCE_RES_DIR}/font.bmp
  COMMAND pounce_artc font ${CMAKE_SOURCE_DIR}/assets/font/pounce.font ${POUNCE_RES_DIR}/font.bmp
  DEPENDS pounce_artc ${CMAKE_SOURCE_DIR}/assets/font/pounce.font
  COMMENT "Drawing res/font.bmp"
  VERBATIM)
list(APPEND POUNCE_ART_OUTPUTS ${POUNCE_RES_DIR}/font.bmp)

# Screens are painted with the finished sheets and font, so they follow them.
set(POUNCE_SCREEN_INPUTS
  ${POUNCE_RES_DIR}/tileset.bmp ${POUNCE_RES_DIR}/itemset.bmp ${POUNCE_RES_DIR}/cat.bmp
  ${POUNCE_RES_DIR}/hook.bmp ${POUNCE_RES_DIR}/bullet.bmp ${POUNCE_RES_DIR}/font.bmp)
foreach(screen start prelevel gameover youwin)
  set(script ${CMAKE_SOURCE_DIR}/assets/screens/${screen}.screen)
  add_custom_command(
    OUTPUT ${POUNCE_RES_DIR}/${screen}.bmp
    COMMAND pounce_artc screen ${script} ${POUNCE_RES_DIR} ${POUNCE_RES_DIR}/${screen}.bmp
    DEPENDS pounce_artc ${script} ${POUNCE_SCREEN_INPUTS}
    COMMENT "Painting res/${screen}.bmp"
    VERBATIM)
  list(APPEND POUNCE_ART_OUTPUTS ${POUNCE_RES_DIR}/${screen}.bmp)
endforeach()

foreach(sound click death dig explosion jump shot teleport)
  set(recipe ${CMAKE_SOURCE_DIR}/assets/sounds/${sound}.sfx)
  add_custom_command(
    OUTPUT ${POUNCE_RES_DIR}/sounds/${sound}.wav
    COMMAND pounce_artc sound ${recipe} ${POUNCE_RES_DIR}/sounds/${sound}.wav
    DEPENDS pounce_artc ${recipe}
    COMMENT "Synthesising res/sounds/${sound}.wav"
    VERBATIM)
  list(APPEND POUNCE_ART_OUTPUTS ${POUNCE_RES_DIR}/sounds/${sound}.wav)
endforeach()

# Music: every score under assets/music/ becomes res/music/NAME.wav.
file(GLOB POUNCE_SCORES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/music/*.tune)
foreach(score ${POUNCE_SCORES})
  get_filename_component(tune ${score} NAME_WE)
  # Run from the source folder so that a fault is named assets/music/NAME.tune:line:column.
  add_custom_command(
    OUTPUT ${POUNCE_RES_DIR}/music/${tune}.wav
    COMMAND pounce_artc music assets/music/${tune}.tune ${POUNCE_RES_DIR}/music/${tune}.wav
    DEPENDS pounce_artc ${score}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Rendering res/music/${tune}.wav"
    VERBATIM)
  list(APPEND POUNCE_ART_OUTPUTS ${POUNCE_RES_DIR}/music/${tune}.wav)
endforeach()

add_custom_target(res_art DEPENDS ${POUNCE_ART_OUTPUTS})
add_dependencies(pounce_res res_art)

# The unit suite reads scores with the compilers' own reader.
function(pounce_art_join_tests)
  if(TARGET pounce_tests)
    target_link_libraries(pounce_tests PRIVATE pounce_art)
  endif()
endfunction()
cmake_language(DEFER CALL pounce_art_join_tests)
