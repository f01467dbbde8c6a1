// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

// statx of name relative to dirFd without following a link, into record (all but the name).
// Returns 0 or the errno.
int StatInto(int dirFd, const char *name, FindRecord &record);
// Attribute word for an entry of mode, named name (bytes), that is a link to a folder or not.
quint32 AttributesFor(unsigned mode, const char *name, bool linkToFolder);

} // namespace Platform
