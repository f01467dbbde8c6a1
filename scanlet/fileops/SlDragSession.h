// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/fileops/SlDropRule.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QMimeData;

// One drag of files over a pane, from its enter to its drop or leave. What a target folder
// needs from the file system (does the drop go into a dropped folder, is it the items' file
// system) is worked out once per target and drag, not again on every mouse move.
class CSlDragSession
{
public:
    explicit CSlDragSession(SlDropPane) {}

    // Takes the files data carries; false (and nothing to drop) when it carries none.
    bool Begin(const QMimeData *data);
    bool IsActive() const { return !m_aPaths.isEmpty(); }
    const QStringList &Paths() const { return m_aPaths; }
    // Ends the drag; the files it carried.
    QStringList End();

    // The effect of a drop onto target, restricted to what the source offers; IgnoreAction with
    // the reason in refusal (empty when none is worth telling) when it is refused.
    Qt::DropAction Effect(const QString &target, Qt::KeyboardModifiers modifiers, Qt::DropActions possible,
                          QString &refusal);

private:
    struct TargetFacts {
        QString strInside; // the dropped folder target is in, or empty
        bool bSameFileSystem = false;
    };
    const TargetFacts &FactsOf(const QString &target);

    QStringList m_aPaths;
    QString m_strSourceFolder;  // the folder of the first item
    quint64 m_nSourceDevice = 0;
    bool m_bSourceKnown = false;
    QHash<QString, TargetFacts> m_facts;
};
