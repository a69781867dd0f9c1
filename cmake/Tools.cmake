# Tools over the real game: levelshot draws each whole level into a picture,
# levelsearch finds the input scripts that tests/replays keeps (it drives the
# game through the headless play harness of the tests).

add_executable(levelshot ${CMAKE_SOURCE_DIR}/tools/levelshot/main.cpp)
target_link_libraries(levelshot PRIVATE pounce_core)

if(TARGET pounce_test_support)
  add_executable(levelsearch ${CMAKE_SOURCE_DIR}/tools/levelsearch/main.cpp)
  target_link_libraries(levelsearch PRIVATE pounce_test_support)
endif()

# docs/level1.png ... level3.png, on request: cmake --build build --target levelshots
add_custom_target(levelshots
  COMMAND sh ${CMAKE_SOURCE_DIR}/tools/levelshots.sh ${CMAKE_BINARY_DIR}
  DEPENDS levelshot pounce_res
  VERBATIM)

# The unit suite runs levelshot as a program, the way a developer does.
if(TARGET pounce_tests)
  target_compile_definitions(pounce_tests PRIVATE POUNCE_LEVELSHOT_EXE="$<TARGET_FILE:levelshot>")
  add_dependencies(pounce_tests levelshot)
endif()
