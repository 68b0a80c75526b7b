# `cmake --install BUILD --prefix DIR`: the game in DIR/bin, its content, synthesised sounds and
# baked navigation meshes in DIR/share/kelm, a desktop entry and the icon where desktops look for
# them. The installed game finds its content from where its binary is (engine/platform/InstallFolder.h).
include(GNUInstallDirs)
install(TARGETS kelm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelm/assets)
install(DIRECTORY ${KELM_CLIP_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelm/sounds PATTERN ".made" EXCLUDE)
install(DIRECTORY ${KELM_NAVMESH_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelm/navmesh PATTERN ".made" EXCLUDE)
# The entry names the binary by its full path, known only when installing (--prefix may move it).
install(CODE "
  set(KELM_INSTALLED_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kelm\")
  configure_file(\"${PROJECT_SOURCE_DIR}/app/desktop/kelm.desktop.in\" \"${PROJECT_BINARY_DIR}/kelm.desktop\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/kelm.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KELM_ICON_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
