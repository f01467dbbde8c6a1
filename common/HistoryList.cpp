// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HistoryList.h"

#include "common/ProfileKeys.h"
#include "common/platform/ProfileStore.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Keeps a string list in the profile's history section as a count plus numbered keys, and merges
// two edited copies of one list. Loading clears the list and collects the numbered keys that exist
// within the count. It sorts their numbers and reads the values in that order, so gaps and empty
// values drop out. Saving writes the count and keys 1 to N in list order, and merging keeps this
// side's order and appends only what the other side added.
void LoadHistoryList(const CProfileStore &store, const QString &name, QStringList &list)
{
    list.clear();
    const int count = store.GetInt(PROFILE_SECTION_HISTORY, name + u"Count"_s, 0);
    // Driven by the entries present, not by the count: an edited count must not make the
    // reading endless. A missing entry is skipped like an empty one.
    QList<int> numbers;
    for (const QString &key : store.Keys(PROFILE_SECTION_HISTORY)) {
        if (!key.startsWith(name))
            continue;
        const QString digits = key.mid(name.size());
        bool ok = false;
        const int number = digits.toInt(&ok);
        // Rejects "01", "+1" and the Count key itself, so each number is read once; a key ending
        // in 12 counts only when the count is at least 12.
        if (ok && number >= 1 && number <= count && QString::number(number) == digits)
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end());
    for (int number : std::as_const(numbers)) {
        QString entry = store.GetString(PROFILE_SECTION_HISTORY, name + QString::number(number));
        if (!entry.isEmpty())
            list.append(std::move(entry));
    }
}

void SaveHistoryList(CProfileStore &store, const QString &name, const QStringList &list)
{
    store.WriteInt(PROFILE_SECTION_HISTORY, name + u"Count"_s, int(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        store.WriteString(PROFILE_SECTION_HISTORY, name + QString::number(i + 1), list[i]);
}

QStringList MergeHistoryList(const QStringList &mine, const QStringList &base, const QStringList &theirs)
{
    QStringList merged;
    for (const QString &entry : mine) {
        const bool removedByThem = base.contains(entry) && !theirs.contains(entry);
        if (!removedByThem)
            merged.append(entry);
    }
    for (const QString &entry : theirs) {
        if (!base.contains(entry) && !merged.contains(entry))
            merged.append(entry);
    }
    return merged;
}
