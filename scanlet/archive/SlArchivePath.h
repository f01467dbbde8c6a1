// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// path names an archive file this system reads, or a folder inside one ("/x/a.zip/sub"):
// archive is the file, folder the part inside it ('/' separated, possibly empty). Only names
// with an archive extension are looked up on disk, so plain folders cost no file-system call.
// A link to an archive is not followed (its listing would read through the link).
bool SplitArchivePath(const QString &path, QString &archive, QString &folder);
