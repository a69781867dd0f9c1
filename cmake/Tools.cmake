# Tools over the real game: levelsearch finds the input scripts that
# tests/replays keeps (it drives the game through the headless play harness of
# the tests).

if(TARGET pounce_test_support)
  add_executable(levelsearch ${CMAKE_SOURCE_DIR}/tools/levelsearch/main.cpp)
  target_link_libraries(levelsearch PRIVATE pounce_test_support)
endif()
