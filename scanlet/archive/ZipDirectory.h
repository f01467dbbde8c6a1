// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>

// The compressed size of each entry of the zip file open on fd, by stored name, read from its
// central directory (zip64 included). Empty when the directory cannot be read; the caller
// then shows the sizes as unknown.
QHash<QByteArray, quint64> ReadZipPackedSizes(int fd);
