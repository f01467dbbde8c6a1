# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop entries and icons, so menus and launchers find the programs after `cmake --install`.
# Included after the subdirectories: each program's files go in only when its target exists.
# Paths from GNUInstallDirs, included at the top.
set(scalable_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

if(TARGET ferrow)
    install(FILES ${CMAKE_SOURCE_DIR}/ferrow/res/ferrow.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/ferrow/res/icons/ferrow.svg
        DESTINATION ${scalable_icons})
endif()

if(TARGET scanlet)
    install(FILES ${CMAKE_SOURCE_DIR}/scanlet/res/scanlet.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/scanlet/res/icons/scanlet.svg
        DESTINATION ${scalable_icons})
endif()
