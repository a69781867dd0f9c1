# Level packs that ship with the game: each folder of assets/packs/ (its
# pack.cfg, level sources, certificate and routes, all plain files) is copied
# to res/packs/<name>/, where the game finds it, and installed with res/.
file(GLOB POUNCE_PACK_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets/packs
  ${CMAKE_SOURCE_DIR}/assets/packs/*/*)
set(POUNCE_PACK_OUTPUTS)
foreach(file ${POUNCE_PACK_FILES})
  add_custom_command(
    OUTPUT ${POUNCE_RES_DIR}/packs/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/packs/${file} ${POUNCE_RES_DIR}/packs/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/packs/${file}
    COMMENT "Copying res/packs/${file}"
    VERBATIM)
  list(APPEND POUNCE_PACK_OUTPUTS ${POUNCE_RES_DIR}/packs/${file})
endforeach()
add_custom_target(res_packs DEPENDS ${POUNCE_PACK_OUTPUTS})
add_dependencies(pounce_res res_packs)
