# The shipped levels' navigation meshes, baked at build time by the game itself into
# KELM_NAVMESH_DIR (and installed beside the content): a first run of a shipped level reads its
# mesh instead of baking it, as a returning one reads the mesh its data folder keeps. They are
# baked anew whenever the game or its content changes; a run whose geometry differs from every
# shipped one (other content) bakes its own.
set(KELM_NAVMESH_DIR ${PROJECT_BINARY_DIR}/navmesh CACHE INTERNAL "Folder of the meshes the build bakes")
file(GLOB_RECURSE kelm_navmesh_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json)
add_custom_command(OUTPUT ${KELM_NAVMESH_DIR}/.made
  COMMAND ${CMAKE_COMMAND} -DKELM=$<TARGET_FILE:kelm> -DCATALOGUE=${PROJECT_SOURCE_DIR}/assets/levels/catalogue.json
          -DOUT=${KELM_NAVMESH_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/BakeNavMeshes.cmake
  DEPENDS kelm ${kelm_navmesh_content} ${PROJECT_SOURCE_DIR}/cmake/BakeNavMeshes.cmake
  COMMENT "Baking the levels' navigation meshes into ${KELM_NAVMESH_DIR}"
  VERBATIM)
add_custom_target(game_navmeshes ALL DEPENDS ${KELM_NAVMESH_DIR}/.made)
# The game plays with its sounds in place, as it does everywhere else.
add_dependencies(game_navmeshes game_sounds)
target_compile_definitions(kelm_app PRIVATE KELM_NAVMESH_DIR="${KELM_NAVMESH_DIR}")
