// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ipc/FolderHandBack.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

using namespace Qt::StringLiterals;

QString UserSocketName(const QString &program, const char *overrideVariable)
{
    // A non-empty override variable is used as the whole name, with nothing added.
    const QString strOverride = qEnvironmentVariable(overrideVariable);
    if (!strOverride.isEmpty())
        return strOverride;
    QString strDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (strDir.isEmpty())
        strDir = QDir::tempPath();
    // The name is the program and the user id joined under the runtime folder, or the temp folder
    // if there is none. For example, with "/tmp" and uid 1000 it gives "/tmp/ferrow-1000".
    return strDir + u'/' + program + u'-' + QString::number(::getuid());
}

QString CopyToolInstanceName()
{
    return UserSocketName(u"ferrow"_s, "FERROW_INSTANCE_NAME");
}
