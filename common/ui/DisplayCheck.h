// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// True when an X11 or Wayland display is named (DISPLAY or WAYLAND_DISPLAY set). Asked before
// a QApplication exists, so a program without one can say so instead of aborting in Qt.
bool HasDisplay();
