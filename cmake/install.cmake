# What `cmake --install` puts on a machine: the three programs, their manual pages and paktool's
# bash completion.
include(GNUInstallDirs)
install(TARGETS saverhost detacher paktool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/man/saverhost.1 docs/man/paktool.1 docs/man/detacher.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES tools/paktool/paktool-completion.bash RENAME paktool
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
