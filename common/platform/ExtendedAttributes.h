// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Platform {

// Copies the extended attributes of the open file or folder from onto to (ACLs and file
// capabilities among them; not the security label, which belongs to the target's policy).
// 0, or the errno of the first one refused; the others are still copied. A source file system
// without extended attributes has none to copy.
int CopyExtendedAttributes(int fromFd, int toFd);

} // namespace Platform
