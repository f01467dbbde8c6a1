// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/RunRoots.h"

#include "common/PromptHandler.h"
#include "common/platform/FileIdentity.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwStrings.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The folder an absolute path names: its deepest existing folder and the names below it that
// do not exist yet. Resolved step by step as the kernel would, so a ".." after a link leads
// where the link's target lies, and one after a missing name just drops that name.
struct RootIdentity {
    bool known = false;
    Platform::FileIdentity base;
    QStringList missing;
};

QString Below(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

RootIdentity IdentifyRoot(const QString &path)
{
    RootIdentity result;
    QString existing = u"/"_s;
    for (const QString &name : path.split(u'/', Qt::SkipEmptyParts)) {
        if (name == u".")
            continue;
        if (name == u"..") {
            if (!result.missing.isEmpty())
                result.missing.removeLast();
            else
                existing = Below(existing, name);
            continue;
        }
        Platform::FileIdentity step;
        if (result.missing.isEmpty() && Platform::GetFileIdentity(Below(existing, name), step))
            existing = Below(existing, name);
        else
            result.missing.append(name);
    }
    result.known = Platform::GetFileIdentity(existing, result.base);
    return result;
}

// The path without empty and "." parts: the spellings that can only name the same place.
QStringList PlainParts(const QString &path)
{
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    parts.removeAll(u"."_s);
    return parts;
}

bool IsAbsoluteRoot(const QString &path)
{
    return path.startsWith(u'/');
}

} // namespace

bool OperationHasTarget(int opMode)
{
    return opMode != OP_DELETE && opMode != OP_FIND;
}

bool IsSameFolder(const QString &first, const QString &second)
{
    if (!IsAbsoluteRoot(first) || !IsAbsoluteRoot(second))
        return false;
    if (PlainParts(first) == PlainParts(second))
        return true;
    const RootIdentity a = IdentifyRoot(first);
    const RootIdentity b = IdentifyRoot(second);
    return a.known && b.known && a.base == b.base && a.missing == b.missing;
}

RootFault CheckRunRoots(int opMode, const QString &src, const QString &dst)
{
    // A relative root would be taken from whatever folder the program was started in.
    if (!IsAbsoluteRoot(src))
        return ROOTS_NO_SOURCE;
    if (!OperationHasTarget(opMode))
        return ROOTS_OK;
    if (!IsAbsoluteRoot(dst))
        return ROOTS_NO_TARGET;
    return IsSameFolder(src, dst) ? ROOTS_SAME : ROOTS_OK;
}

void ShowRootFault(RootFault fault)
{
    if (fault == ROOTS_OK)
        return;
    const int message = fault == ROOTS_SAME ? IDS_SAME_PATHS : IDS_ENTER_PATH;
    GetPromptHandler()->ShowMessage(LoadFwString(IDS_APP_NAME), LoadFwString(message));
}

bool AcceptRunRoots(int opMode, const QString &src, const QString &dst)
{
    const RootFault fault = CheckRunRoots(opMode, src, dst);
    ShowRootFault(fault);
    return fault == ROOTS_OK;
}
