// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FTPFileOp.h"
#include "common/FindData.h"
#include "common/platform/FileSystem.h"
#include "tests/support/ScriptedPrompt.h"

#include <QList>
#include <QTest>

// A file operation whose hooks a test watches and steers: scripted prompts, recorded progress,
// and a cancel flag that can trip after a number of blocks.
class FileOpProbe : public CFTPFileOp
{
public:
    FileOpProbe() { m_pPrompt = &m_prompt; }

    void Cancel() override
    {
        ++m_nCancels;
        m_bCanceled = true;
    }
    bool IsCanceled() override { return m_bCanceled; }
    void Progress(quint64 bytes) override
    {
        m_progress.append(bytes);
        if (m_nCancelAfterBlocks > 0 && m_progress.size() >= m_nCancelAfterBlocks)
            m_bCanceled = true;
    }

    ScriptedPrompt m_prompt;
    QList<quint64> m_progress;
    int m_nCancels = 0;
    bool m_bCanceled = false;
    qsizetype m_nCancelAfterBlocks = 0;
};

// The entry a listing gives for path (not following a link), named by its last component.
inline CFindData EntryOf(const QString &path)
{
    CFindData entry;
    Platform::FindRecord record;
    if (!Platform::GetFileInfo(path, record)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot stat ") + path), __FILE__, __LINE__);
        return entry;
    }
    entry.SetFromRecord(record);
    entry.SetName(path.section(u'/', -1));
    return entry;
}
