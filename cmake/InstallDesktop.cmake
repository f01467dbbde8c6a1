# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop entries and icons, so menus and launchers find the programs after `cmake --install`.
# Included after the subdirectories: each program's files go in only when its target exists.
include(GNUInstallDirs)

set(hicolor_apps ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

if(TARGET ferrow)
    install(FILES ${CMAKE_SOURCE_DIR}/ferrow/res/ferrow.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/ferrow/res/icons/ferrow.svg
        DESTINATION ${hicolor_apps}/scalable/apps)
endif()

if(TARGET scanlet)
    install(FILES ${CMAKE_SOURCE_DIR}/scanlet/res/scanlet.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/scanlet/res/icons/scanlet.svg
        DESTINATION ${hicolor_apps}/scalable/apps)
endif()
