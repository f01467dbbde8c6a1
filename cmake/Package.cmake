# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of both programs (`cpack` in a build configured by scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ferrow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ferrow maintainers <maintainers@ferrow.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "job-based copy tool and two-pane folder browser")
set(CPACK_PACKAGE_DESCRIPTION
"ferrow keeps folders in step with reusable copy jobs (sheets). Each
names a source, a target, one of eight operations (Update, Copy, Sync,
Move, Delete, Gather, Compare, Find), masks and filters. Runs show
progress and a log; a backup set runs from the command line, from cron
or daily from the notification area.

scanlet is a two-pane folder browser with archives as folders, folder
sizes and duplicate files; it also serves ferrow as its folder picker.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the X11/Wayland platform plugins and
# the SVG plugins for the icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
# Qt's own texts (the buttons of message boxes) under a Japanese locale; English without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
