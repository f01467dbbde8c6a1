// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ipc/FolderHandBack.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

using namespace Qt::StringLiterals;

QString CopyToolInstanceName()
{
    const QString strOverride = qEnvironmentVariable("FERROW_INSTANCE_NAME");
    if (!strOverride.isEmpty())
        return strOverride;
    const QString strFile = u"ferrow-%1"_s.arg(::getuid());
    QString strDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (strDir.isEmpty())
        strDir = QDir::tempPath();
    return strDir + u'/' + strFile;
}
