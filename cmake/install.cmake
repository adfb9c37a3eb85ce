# What `cmake --install` puts on a machine: the three programs, their manual pages (stamped with
# the project's version) and paktool's bash completion.
include(GNUInstallDirs)
install(TARGETS detacher paktool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET saverhost)
  install(TARGETS saverhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
foreach(page IN ITEMS saverhost paktool detacher)
  configure_file(docs/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES tools/paktool/paktool-completion.bash RENAME paktool
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
