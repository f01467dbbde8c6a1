// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlDragSession.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "common/platform/FileIdentity.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpRules.h"
#include "scanlet/fileops/SlFileOpStrings.h"

#include <QMimeData>

bool CSlDragSession::Begin(const QMimeData *data)
{
    // Cached facts belong to the previous drag's paths, so they are dropped first.
    m_facts.clear();
    m_aPaths = data ? ReadFileMimeData(*data) : QStringList();
    if (m_aPaths.isEmpty())
        return false;
    m_strSourceFolder = m_aPaths.constFirst();
    RemoveFileSpec(m_strSourceFolder);
    // The first item's own file system, as the worker decides between a rename and a copy.
    Platform::FileIdentity identity;
    // When the first item's identity cannot be read, no target counts as being on the same file
    // system, whatever its device.
    m_bSourceKnown = Platform::GetFileIdentity(m_aPaths.constFirst(), identity);
    m_nSourceDevice = identity.device;
    return true;
}

QStringList CSlDragSession::End()
{
    m_facts.clear();
    // The session's paths are handed over and the list is left empty, so Effect ignores every
    // target until the next Begin.
    return std::exchange(m_aPaths, {});
}

const CSlDragSession::TargetFacts &CSlDragSession::FactsOf(const QString &target)
{
    // Facts are cached per target string, so repeated moves over the same folder make the
    // file-system calls only once per drag.
    auto found = m_facts.constFind(target);
    if (found != m_facts.constEnd())
        return *found;
    TargetFacts facts;
    facts.strInside = FolderIntoItself(m_aPaths, target);
    Platform::FileIdentity identity;
    facts.bSameFileSystem = m_bSourceKnown && Platform::GetFileIdentity(target, identity)
        && identity.device == m_nSourceDevice;
    return *m_facts.insert(target, facts);
}

Qt::DropAction CSlDragSession::Effect(const QString &target, Qt::KeyboardModifiers modifiers,
                                      Qt::DropActions possible, QString &refusal)
{
    // An empty target or a session without paths gives no drop and no refusal text.
    if (target.isEmpty() || m_aPaths.isEmpty())
        return Qt::IgnoreAction;
    if (IsFileOpRunning()) {
        refusal = LoadSlFileOpString(IDS_SL_OP_RUNNING);
        return Qt::IgnoreAction;
    }
    const TargetFacts &facts = FactsOf(target);
    if (!facts.strInside.isEmpty()) {
        refusal = FormatPrintf(LoadSlFileOpString(IDS_SL_INTO_ITSELF), {facts.strInside});
        return Qt::IgnoreAction;
    }
    // The target is compared exactly with the first item's folder as Begin computed it.
    const bool ownFolder = m_strSourceFolder == target;
    Qt::DropAction effect = DropRuleEffect(ownFolder, facts.bSameFileSystem, modifiers);
    if (effect == Qt::IgnoreAction) {
        // Only a Shift drop into the items' own folder, which the rules refuse, gets a reason;
        // other refusals stay silent.
        if (ownFolder && (modifiers & Qt::ShiftModifier))
            refusal = LoadSlFileOpString(IDS_SL_SAME_FOLDER_MOVE);
        return effect;
    }
    // A source that offers only one of the two gets that one.
    if (!(possible & effect))
        effect = (possible & Qt::CopyAction) ? Qt::CopyAction
               : (possible & Qt::MoveAction) ? Qt::MoveAction
                                             : Qt::IgnoreAction;
    return effect;
}
