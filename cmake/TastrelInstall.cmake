# The installed layout, as a Linux desktop program has it (`make install`: PREFIX /usr/local unless
# told otherwise, DESTDIR honoured; `make deb` installs the same below /usr):
#
#   bin/tastrel                              the program
#   bin/tastrelctl                           its command-line control
#   lib/tastrel/libquorviui.so               its UI library, private to it, found through the
#                                            program's RUNPATH ($ORIGIN/../lib/tastrel)
#   share/tastrel/                           the product files: config.xml, layouts, language, driver,
#                                            skins, the UI library's resources
#   share/applications, share/icons/hicolor, share/metainfo, share/man/man1
#                                            launcher, icons, AppStream metadata, manual pages
#   share/bash-completion/completions/tastrelctl
#   lib/udev/rules.d/70-tastrel.rules        access to the product's keyboards for the user at the seat
#
# Every path is relative to the prefix, so an installed copy can be moved as a whole; the program finds
# its product files from its own folder (app/core/paths.h).
set(TASTREL_INSTALL_LIBDIR lib/tastrel)
set(TASTREL_INSTALL_DATADIR share/tastrel)

install(TARGETS tastrel tastrelctl RUNTIME DESTINATION bin)
install(TARGETS quorviui LIBRARY DESTINATION ${TASTREL_INSTALL_LIBDIR})

# Product files: the sources of product/ (templates excepted) and what the build made from them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/product/ DESTINATION ${TASTREL_INSTALL_DATADIR}
  USE_SOURCE_PERMISSIONS
  PATTERN CMakeLists.txt EXCLUDE
  PATTERN *.in EXCLUDE)
install(FILES ${TASTREL_PROGRAM_DIR}/driver/vhidflt.inf DESTINATION ${TASTREL_INSTALL_DATADIR}/driver)
install(DIRECTORY ${TASTREL_PROGRAM_DIR}/skins ${TASTREL_PROGRAM_DIR}/resources DESTINATION ${TASTREL_INSTALL_DATADIR})

install(FILES ${CMAKE_SOURCE_DIR}/desktop/${TASTREL_APP_ID}.desktop DESTINATION share/applications)
install(DIRECTORY ${TASTREL_DESKTOP_DIR}/icons/hicolor DESTINATION share/icons)
install(FILES ${TASTREL_DESKTOP_DIR}/${TASTREL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${TASTREL_DESKTOP_DIR}/tastrel.1.gz ${TASTREL_DESKTOP_DIR}/tastrelctl.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/tastrelctl.bash-completion DESTINATION share/bash-completion/completions
  RENAME tastrelctl)
install(FILES ${TASTREL_DESKTOP_DIR}/70-tastrel.rules DESTINATION lib/udev/rules.d)
