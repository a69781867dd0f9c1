# Tools over the real game: levelshot draws each whole level into a picture,
# levelsearch finds the input scripts that tests/replays keeps, levelproof
# proves every level free of traps (both drive the game through the headless
# play harness of the tests).

add_executable(levelshot ${CMAKE_SOURCE_DIR}/tools/levelshot/main.cpp)
target_link_libraries(levelshot PRIVATE pounce_core)

if(TARGET pounce_test_support)
  add_executable(levelsearch ${CMAKE_SOURCE_DIR}/tools/levelsearch/main.cpp)
  target_link_libraries(levelsearch PRIVATE pounce_test_support)
  add_executable(levelproof ${CMAKE_SOURCE_DIR}/tools/levelproof/main.cpp)
  target_link_libraries(levelproof PRIVATE pounce_test_support)

  # The proof of every level with every item, at the harness's one input
  # frame to a tick and at a 60 Hz display's three. It is a search of some
  # minutes of processor time, and the game logic it runs is the one the
  # sanitizer build checks through the other tests, so that build leaves it
  # out (ctest -L proof runs it alone).
  if(NOT POUNCE_SANITIZE)
    foreach(frames 1 3)
      foreach(level 1 2 3)
        foreach(item shovel rocket hook)
          add_test(NAME levelproof.L${level}_${item}_${frames}frames
            COMMAND levelproof ${CMAKE_BINARY_DIR} ${level} ${item} ${frames})
          set_tests_properties(levelproof.L${level}_${item}_${frames}frames PROPERTIES
            TIMEOUT 900 LABELS proof)
        endforeach()
      endforeach()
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
    POUNCE_LEVELPROOF_EXE="$<TARGET_FILE:levelproof>")
  add_dependencies(pounce_tests levelshot levelproof)
endif()
