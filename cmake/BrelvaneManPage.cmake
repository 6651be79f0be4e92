# The man pages of the programs, in English and in French.
include(GNUInstallDirs)

# Installs the man page of PROGRAM: the English one as the default page, the
# French one where man finds it for French locales.
function(brelvane_install_man_page program)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/en/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/fr/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
endfunction()
