# Installation: the programs, their desktop files, and the generator as a
# library other projects find with find_package(Brelvane).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(brelvane_generator PROPERTIES EXPORT_NAME generator)
install(TARGETS brelvane_generator EXPORT BrelvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY generator/include/brelvane DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(BRELVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Brelvane)
install(EXPORT BrelvaneTargets NAMESPACE Brelvane:: DESTINATION ${BRELVANE_CMAKE_DIR})
configure_package_config_file(cmake/BrelvaneConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/BrelvaneConfig.cmake INSTALL_DESTINATION ${BRELVANE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/BrelvaneConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/BrelvaneConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/BrelvaneConfigVersion.cmake
        DESTINATION ${BRELVANE_CMAKE_DIR})

if(BRELVANE_BUILD_CLI)
    install(TARGETS brelvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES packaging/brelvane-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES packaging/brelvane-cli.bash-completion
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME brelvane-cli)
endif()

if(BRELVANE_BUILD_UI)
    install(TARGETS brelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES packaging/brelvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES packaging/org.brelvane.Brelvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES packaging/brelvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ui/resources/icon-${size}.png RENAME brelvane.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
endif()

set(CPACK_PACKAGE_NAME brelvane)
set(CPACK_PACKAGE_VENDOR Brelvane)
set(CPACK_PACKAGE_CONTACT "Brelvane <maintainers@brelvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "C++ class text generator: fields, getters and setters")
set(CPACK_PACKAGE_DESCRIPTION
    "Brelvane writes the text of a C++ class from a class name and a list of member declarations: a private field, a getter and a setter per member, in the C++Builder or the Standard style. It has a desktop window in French, the brelvane-cli command and a C++ library.")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's French texts in the window's context menus and its --help.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
