// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/DisplayCheck.h"

#include <QtGlobal>

bool HasDisplay()
{
    // An empty value counts the same as an unset variable.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
