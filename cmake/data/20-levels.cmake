# Levels: the readable sources in assets/levels/ are compiled into the game's
# map files in res/ by levelc; mapreport prints any map file back as text.

# The compiler itself (LevelSource) is part of the game's library, which
# plays level files of its own; levelc is a thin main over it.
add_library(pounce_levelc STATIC
  ${CMAKE_SOURCE_DIR}/tools/mapreport/MapReport.cpp)
target_include_directories(pounce_levelc PUBLIC
  ${CMAKE_SOURCE_DIR}/tools/mapreport)
target_link_libraries(pounce_levelc PUBLIC pounce_core)

add_executable(levelc ${CMAKE_SOURCE_DIR}/tools/levelc/main.cpp)
target_link_libraries(levelc PRIVATE pounce_levelc)
add_executable(mapreport ${CMAKE_SOURCE_DIR}/tools/mapreport/main.cpp)
target_link_libraries(mapreport PRIVATE pounce_levelc)

set(POUNCE_LEVEL_MAPS)
foreach(n 1 2 3)
  set(source assets/levels/l${n}.txt)
  set(map ${POUNCE_RES_DIR}/l${n}.map)
  # Run from the source folder so that a refusal names the file as
  # assets/levels/lN.txt:line:column, which editors can follow.
  add_custom_command(OUTPUT ${map}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${POUNCE_RES_DIR}
    COMMAND levelc ${source} ${map}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source} levelc
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Compiling level ${source}"
    VERBATIM)
  list(APPEND POUNCE_LEVEL_MAPS ${map})
endforeach()
add_custom_target(res_levels DEPENDS ${POUNCE_LEVEL_MAPS})
add_dependencies(pounce_res res_levels)

# The unit suite is defined after the data modules, so it is given the tools
# once the whole top-level folder has been read.
function(pounce_levels_join_tests)
  if(TARGET pounce_tests)
    target_link_libraries(pounce_tests PRIVATE pounce_levelc)
    target_compile_definitions(pounce_tests PRIVATE
      POUNCE_LEVELC_EXE="$<TARGET_FILE:levelc>"
      POUNCE_MAPREPORT_EXE="$<TARGET_FILE:mapreport>")
    add_dependencies(pounce_tests levelc mapreport)
  endif()
endfunction()
cmake_language(DEFER CALL pounce_levels_join_tests)
