# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop entries, icons, AppStream metainfo and man pages, so menus, software centres and `man`
# find the programs after `cmake --install`, plus the licence text.
# Included after the subdirectories: each program's files go in only when its target exists.
# Paths from GNUInstallDirs, included at the top.
set(scalable_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

find_program(GZIP_EXECUTABLE gzip REQUIRED)

# Installs one program's desktop entry, icon, metainfo and man page (gzipped without a time
# stamp, so package builds are reproducible).
function(install_program_files program)
    set(res ${CMAKE_SOURCE_DIR}/${program}/res)
    install(FILES ${res}/${program}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${res}/icons/${program}.svg DESTINATION ${scalable_icons})
    install(FILES ${res}/velt.k.${program}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    set(man_gz ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${man_gz}
        COMMAND ${CMAKE_COMMAND} -E copy ${res}/${program}.1 ${CMAKE_BINARY_DIR}/man/${program}.1
        COMMAND ${GZIP_EXECUTABLE} -9nf ${CMAKE_BINARY_DIR}/man/${program}.1
        DEPENDS ${res}/${program}.1 VERBATIM)
    add_custom_target(${program}_man ALL DEPENDS ${man_gz})
    install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

if(TARGET ferrow)
    install_program_files(ferrow)
endif()
if(TARGET scanlet)
    install_program_files(scanlet)
endif()

# A Debian package carries its licence in the copyright file (which points at the system's copy
# of the GPL) and a changelog instead; elsewhere the licence text goes beside the documentation.
option(FERROW_DEBIAN_DOCS "Install the Debian copyright and changelog in place of COPYING" OFF)
if(FERROW_DEBIAN_DOCS)
    set(changelog_gz ${CMAKE_BINARY_DIR}/changelog.gz)
    add_custom_command(OUTPUT ${changelog_gz}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/debian/changelog
            ${CMAKE_BINARY_DIR}/changelog
        COMMAND ${GZIP_EXECUTABLE} -9nf ${CMAKE_BINARY_DIR}/changelog
        DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog VERBATIM)
    add_custom_target(debian_changelog ALL DEPENDS ${changelog_gz})
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
    install(FILES ${CMAKE_SOURCE_DIR}/COPYING DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
