# Tools over the real game: levelshot draws each whole level into a picture,
# levelproof proves every level free of traps and pounce-levelcheck proves a
# level maker's own source (both through the search in pounce_headless,
# which needs no test framework), levelsearch finds the input scripts that
# tests/replays keeps. All of them drive the game through the headless game
# of src/headless (pounce_headless).

add_library(pounce_levelshot STATIC ${CMAKE_SOURCE_DIR}/tools/levelshot/LevelShot.cpp)
target_include_directories(pounce_levelshot PUBLIC ${CMAKE_SOURCE_DIR}/tools/levelshot)
target_link_libraries(pounce_levelshot PUBLIC pounce_core)
add_executable(levelshot ${CMAKE_SOURCE_DIR}/tools/levelshot/main.cpp)
target_link_libraries(levelshot PRIVATE pounce_levelshot)

# The search itself lives in the headless game's library (src/headless/),
# since the game's editor proves the level being drawn with it.
add_library(pounce_proof INTERFACE)
target_link_libraries(pounce_proof INTERFACE pounce_headless)
add_executable(levelproof ${CMAKE_SOURCE_DIR}/tools/levelproof/main.cpp)
target_link_libraries(levelproof PRIVATE pounce_proof)
pounce_whole_program(levelproof)

add_executable(pounce-levelcheck ${CMAKE_SOURCE_DIR}/tools/levelcheck/main.cpp)
target_link_libraries(pounce-levelcheck PRIVATE pounce_proof pounce_levelshot)
pounce_whole_program(pounce-levelcheck)
# A pack's certificate names the checker that wrote it.
target_compile_definitions(pounce-levelcheck PRIVATE POUNCE_VERSION="${PROJECT_VERSION}")
# Installed in bin/, it finds the game's data the way the launcher does.
file(RELATIVE_PATH POUNCE_LEVELCHECK_DATA /prefix/bin /prefix/share/pounce)
if(DEFINED POUNCE_DATA_FROM_BIN)
  set(POUNCE_LEVELCHECK_DATA ${POUNCE_DATA_FROM_BIN})
endif()
target_compile_definitions(pounce-levelcheck PRIVATE POUNCE_DATA_FROM_BIN="${POUNCE_LEVELCHECK_DATA}")

# The tile sheet with the numbers a level source gives (docs/tilesheet.png).
add_executable(tilesheet ${CMAKE_SOURCE_DIR}/tools/tilesheet/main.cpp)
target_link_libraries(tilesheet PRIVATE pounce_core)

add_executable(levelsearch ${CMAKE_SOURCE_DIR}/tools/levelsearch/main.cpp)
target_link_libraries(levelsearch PRIVATE pounce_headless)

if(TARGET pounce_test_support)
  # The proof of every level with every item, at the harness's one input
  # frame to a tick and at a 60 Hz display's three. Together they are a
  # search of under a minute of processor time, and the game logic they run
  # is the one the sanitizer build checks through the other tests, so that
  # build leaves them out (ctest -L proof runs them alone).
  if(NOT POUNCE_SANITIZE)
    foreach(frames 1 3)
      foreach(level 1 2 3)
        foreach(item shovel rocket hook)
          add_test(NAME levelproof.L${level}_${item}_${frames}frames
            COMMAND levelproof ${CMAKE_BINARY_DIR} ${level} ${item} ${frames})
          set_tests_properties(levelproof.L${level}_${item}_${frames}frames PROPERTIES
            TIMEOUT 120 LABELS proof)
        endforeach()
      endforeach()
    endforeach()
    # The levels of the packs that ship with the game, proven the way a
    # level maker proves one: every item at both paces, one check a level.
    file(GLOB POUNCE_PACK_LEVELS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/packs/*/*.txt)
    # A pack's certificate is the checker's own writing, not a level.
    list(FILTER POUNCE_PACK_LEVELS EXCLUDE REGEX "/certificate\\.txt$")
    foreach(source ${POUNCE_PACK_LEVELS})
      get_filename_component(level ${source} NAME_WE)
      get_filename_component(pack ${source} DIRECTORY)
      get_filename_component(pack ${pack} NAME)
      add_test(NAME levelcheck.${pack}.${level} COMMAND pounce-levelcheck ${source})
      set_tests_properties(levelcheck.${pack}.${level} PROPERTIES TIMEOUT 120 LABELS proof)
    endforeach()
  endif()
endif()

# docs/level1.png ... level3.png, on request: cmake --build build --target levelshots
add_custom_target(levelshots
  COMMAND sh ${CMAKE_SOURCE_DIR}/tools/levelshots.sh ${CMAKE_BINARY_DIR}
  DEPENDS levelshot pounce_res
  VERBATIM)

# The unit suite runs levelshot and levelproof as programs, the way a
# developer does.
if(TARGET pounce_tests)
  target_compile_definitions(pounce_tests PRIVATE POUNCE_LEVELSHOT_EXE="$<TARGET_FILE:levelshot>"
    POUNCE_LEVELPROOF_EXE="$<TARGET_FILE:levelproof>"
    POUNCE_LEVELCHECK_EXE="$<TARGET_FILE:pounce-levelcheck>")
  add_dependencies(pounce_tests levelshot levelproof pounce-levelcheck)
endif()
