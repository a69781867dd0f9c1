# The title's demo: the proven routes of one game (level 1 with the hook,
# level 2 with the shovel, level 3 with the rocket), kept in assets/demos/
# and copied to res/demos/. The tests play them from there as well.
set(POUNCE_DEMO_ROUTES l1-hook.txt l2-shovel.txt l3-rocket.txt)
set(POUNCE_DEMO_OUTPUTS)
foreach(route ${POUNCE_DEMO_ROUTES})
  add_custom_command(
    OUTPUT ${POUNCE_RES_DIR}/demos/${route}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/demos/${route} ${POUNCE_RES_DIR}/demos/${route}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/demos/${route}
    COMMENT "Copying res/demos/${route}"
    VERBATIM)
  list(APPEND POUNCE_DEMO_OUTPUTS ${POUNCE_RES_DIR}/demos/${route})
endforeach()
add_custom_target(res_demos DEPENDS ${POUNCE_DEMO_OUTPUTS})
add_dependencies(pounce_res res_demos)
