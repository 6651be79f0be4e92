# Installation: the programs with their man pages, desktop entry, icons and
# AppStream file, and the generator as a library other projects find with
# find_package(Brelvane) or pkg-config.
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

# brelvane.pc names the installed folders, so its prefix is the one the
# install runs with (cmake --install --prefix may differ from the configured
# one): the folders are filled in now, the prefix when installing.
foreach(dir LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
        set(BRELVANE_PC_${dir} "${CMAKE_INSTALL_${dir}}")
    else()
        set(BRELVANE_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
    endif()
endforeach()
set(BRELVANE_PC_PREFIX "@BRELVANE_PC_PREFIX@")
configure_file(cmake/brelvane.pc.in ${CMAKE_CURRENT_BINARY_DIR}/brelvane.pc.in @ONLY)
install(CODE "
    set(BRELVANE_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/brelvane.pc.in\" \"${CMAKE_CURRENT_BINARY_DIR}/brelvane.pc\" @ONLY)")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/brelvane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(BRELVANE_BUILD_CLI)
    install(TARGETS brelvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    brelvane_install_man_page(brelvane-cli)
    install(FILES packaging/en/brelvane-style.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
    install(FILES packaging/fr/brelvane-style.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man5)
    install(FILES packaging/brelvane-cli.bash-completion
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME brelvane-cli)
    install(FILES packaging/brelvane-cli.zsh-completion
            DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions RENAME _brelvane-cli)
    install(FILES packaging/brelvane-cli.fish
            DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
    # The editor files, where each editor looks: Vim's optional package
    # (:packadd brelvane), Emacs's site folder ((require 'brelvane)), and the
    # Qt Creator tool and VS Code task in a folder to copy them from.
    install(FILES packaging/brelvane.vim
            DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/pack/brelvane-cli/opt/brelvane/plugin)
    install(FILES packaging/brelvane.el DESTINATION ${CMAKE_INSTALL_DATADIR}/emacs/site-lisp)
    install(FILES packaging/qtcreator-brelvane.xml packaging/vscode-tasks.json
            DESTINATION ${CMAKE_INSTALL_DATADIR}/brelvane)
endif()

if(BRELVANE_BUILD_UI)
    install(TARGETS brelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    brelvane_install_man_page(brelvane)
    install(FILES packaging/org.brelvane.brelvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES packaging/org.brelvane.brelvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES packaging/brelvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ui/resources/icon-${size}.png RENAME brelvane.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
endif()
