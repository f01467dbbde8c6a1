// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/PromptHandler.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunWindow.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#include <unistd.h>

// A run window that records every call the runner and the driver make. Like the real windows,
// it ignores lines, items, folder texts and progress while the counting pass runs.
class RecordingWindow : public CRunWindow
{
public:
    struct ProgressCall {
        quint64 total;
        quint64 done;
        quint32 count;
        quint32 index;
    };

    explicit RecordingWindow(CFwInfo &sheet, RunMode mode = Execute)
    {
        m_pInfo = &sheet;
        m_nRunMode = mode;
    }

    void AppendLine(const QString &text) override
    {
        if (m_bCalculating)
            return;
        m_lines.append(text.endsWith(u"\r\n") ? text.chopped(2) : text);
    }
    void SetItemText(const QString &text) override
    {
        if (m_bCalculating)
            return;
        m_items.append(text);
        if (m_onItem)
            m_onItem(*this, text);
    }
    void SetFolderText(const QString &first, const QString &second) override
    {
        if (m_bCalculating)
            return;
        m_folders.append(second.isEmpty() ? first : first + QStringLiteral(" | ") + second);
        if (m_onFolder)
            m_onFolder(*this, first);
    }
    void SetProgress(quint64 total, quint64 done, quint32 count, quint32 index) override
    {
        if (m_bCalculating)
            return;
        m_progress.append({total, done, count, index});
        if (m_onProgress)
            m_onProgress(*this, m_progress.constLast());
    }
    void SetCalculating(bool on) override
    {
        m_bCalculating = on;
        m_calculating.append(on);
        if (m_onCalculating)
            m_onCalculating(*this, on);
    }
    void ShowLog(bool show) override
    {
        m_bLogOpen = show;
        m_showLog.append(show);
    }
    void WriteLogFile() override { ++m_nLogFileWrites; }
    bool IsMainWindowVisible() const override { return m_bMainWindowVisible; }
    void Beep(bool canceled) override { m_beeps.append(canceled); }

    // The operation name, the source and, with a target, the arrow and the target.
    void WriteHeader() override
    {
        ++m_nHeaders;
        m_lines.clear();
        const int op = m_pInfo->m_nOpMode;
        QString line = CFwInfo::OpName(op) + u' ' + ExpandEnvVars(m_pInfo->m_strSrcPath, false);
        if (op != OP_DELETE && op != OP_FIND) {
            line += op == OP_COMPARE ? QStringLiteral(" <-> ") : QStringLiteral(" --> ");
            line += ExpandEnvVars(m_pInfo->m_strDstPath, false);
        }
        m_lines.append(line);
    }
    void BeginProgress(bool showBar) override { m_beginProgress.append(showBar); }
    void EndProgress() override { ++m_nEndProgress; }
    void StampEndTime() override { ++m_nEndStamps; }
    void SetFinished() override { m_bFinished = true; }
    void RequestClose() override { m_bCloseRequested = true; }

    QStringList m_lines;
    QStringList m_items;
    QStringList m_folders;
    QList<ProgressCall> m_progress;
    QList<bool> m_calculating;
    QList<bool> m_showLog;
    QList<bool> m_beeps;
    QList<bool> m_beginProgress;
    int m_nLogFileWrites = 0;
    int m_nHeaders = 0;
    int m_nEndProgress = 0;
    int m_nEndStamps = 0;
    bool m_bFinished = false;
    bool m_bCloseRequested = false;
    bool m_bMainWindowVisible = false;

    // Hooks that play the user, e.g. pressing Cancel at a chosen moment.
    std::function<void(RecordingWindow &, const QString &)> m_onItem;
    std::function<void(RecordingWindow &, const QString &)> m_onFolder;
    std::function<void(RecordingWindow &, const ProgressCall &)> m_onProgress;
    std::function<void(RecordingWindow &, bool)> m_onCalculating;
};

namespace RunnerTest {

// Every file a test makes gets this write time unless its description says otherwise, so
// results never depend on how fast the fixture was built.
constexpr qint64 T0 = 1600000000;

inline quint64 FileTimeOf(qint64 seconds)
{
    return quint64(seconds + 11644473600LL) * 10000000ULL;
}

// Settings and prompts of one test: defaults, a private config folder, a scripted prompt that
// fails the test on any question it was not told to expect.
class Environment
{
public:
    Environment()
    {
        static QTemporaryDir configHome;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
        FwSettings() = CFwSettings();
        InstallPromptHandler(&m_prompt);
    }
    ~Environment()
    {
        InstallPromptHandler(nullptr);
        FwSettings() = CFwSettings();
    }
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

    ScriptedPrompt m_prompt;
};

// TestTree lines, where a file line may end in "@+N" or "@-N": its write time N seconds after
// or before T0 (T0 otherwise).
inline void Build(TestTree &tree, const QStringList &description)
{
    for (const QString &line : description) {
        const qsizetype at = line.lastIndexOf(u'@');
        const bool timed = at > 0 && !line.endsWith(u'/');
        const QString entry = timed ? line.left(at) : line;
        tree.Add(entry);
        if (entry.endsWith(u'/') || entry.endsWith(u'|') || entry.contains(QLatin1String("->")))
            continue;
        qsizetype end = entry.indexOf(u'=');
        if (end < 0)
            end = entry.indexOf(u'#');
        const QString rel = end < 0 ? entry : entry.left(end);
        tree.SetTimes(rel, T0 + (timed ? line.mid(at + 1).toLongLong() : 0));
    }
}

// Every entry below rel, sorted: "dir/", "file=content" (short files), "file#size" (longer
// ones), "link->target", "fifo|".
inline QStringList Snapshot(const TestTree &tree, const QString &rel = {})
{
    QStringList result;
    const std::function<void(const QString &)> walk = [&](const QString &folder) {
        for (const QString &name : tree.List(folder)) {
            const QString path = folder.isEmpty() ? name : folder + u'/' + name;
            const QByteArray encoded = QFile::encodeName(tree.Path(path));
            if (tree.IsLink(path)) {
                char target[4096];
                const ssize_t length = ::readlink(encoded.constData(), target, sizeof target);
                result << path + QStringLiteral("->") + QFile::decodeName(QByteArray(target, qMax<ssize_t>(0, length)));
            } else if (QFileInfo(tree.Path(path)).isDir()) {
                result << path + u'/';
                walk(path);
            } else if (!QFileInfo(tree.Path(path)).isFile()) {
                result << path + u'|';
            } else {
                const QByteArray content = tree.Read(path);
                result << (content.size() <= 32 ? path + u'=' + QString::fromUtf8(content)
                                                : path + u'#' + QString::number(content.size()));
            }
        }
    };
    walk(rel);
    result.sort();
    return result;
}

// The report with the roots replaced by <S> and <T>, and the lines of each folder block in a
// fixed order: the platform lists a folder in an order of its own. The first line (header)
// and the last (summary) stay where they are.
inline QStringList Normalized(QStringList lines, const QString &srcRoot, const QString &dstRoot)
{
    for (QString &line : lines) {
        if (!srcRoot.isEmpty())
            line.replace(srcRoot, QStringLiteral("<S>"));
        if (!dstRoot.isEmpty())
            line.replace(dstRoot, QStringLiteral("<T>"));
    }
    if (lines.size() <= 2)
        return lines;
    QList<QStringList> blocks;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        if (blocks.isEmpty() || !lines[i].startsWith(u"  "))
            blocks.append(QStringList());
        blocks.last().append(lines[i]);
    }
    for (QStringList &block : blocks) {
        if (block.size() > 1)
            std::sort(block.begin() + (block.first().startsWith(u"  ") ? 0 : 1), block.end());
    }
    std::sort(blocks.begin(), blocks.end());
    QStringList result{lines.first()};
    for (const QStringList &block : std::as_const(blocks))
        result += block;
    result.append(lines.last());
    return result;
}

// A sheet running op with options from source to target.
inline CFwInfo MakeSheet(int op, quint32 options, const QString &source, const QString &target)
{
    CFwInfo sheet;
    sheet.m_nOpMode = op;
    sheet.m_nOptions = options;
    sheet.m_strSrcPath = source;
    sheet.m_strDstPath = target;
    return sheet;
}

// "size=N mode=M after=OFFSET round" (OFFSET seconds after T0): the sheet's filters and the
// RoundFileTime setting.
inline void ApplyFilters(CFwInfo &sheet, const QString &filters)
{
    for (const QString &item : filters.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = item.section(u'=', 0, 0);
        const QString value = item.section(u'=', 1);
        if (key == QLatin1String("size")) {
            sheet.m_nOptions |= OPT_BY_SIZE;
            sheet.m_nBySize = value.toUInt();
        } else if (key == QLatin1String("mode")) {
            sheet.m_nBySizeMode = value.toUInt(nullptr, 16);
        } else if (key == QLatin1String("after")) {
            sheet.m_nOptions |= OPT_MODIFIED_AFTER;
            sheet.m_ftModifiedAfter = FileTimeOf(T0 + value.toLongLong());
        } else if (key == QLatin1String("round")) {
            FwSettings().m_nRoundFileTime = 1;
        }
    }
}

// A list from UTF-8 literals, for compact tables.
inline QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

} // namespace RunnerTest
