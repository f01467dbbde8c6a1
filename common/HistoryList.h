// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class CProfileStore;

// A list in the profile's history section: "<name>Count" and the entries "<name>1" .. "<name>N".

// Replaces list by the stored entries, in order. Missing and empty entries are skipped, and only
// the entries present are read, so an edited count cannot make the reading endless.
void LoadHistoryList(const CProfileStore &store, const QString &name, QStringList &list);
// Writes the count and every entry; entries left over from a longer list stay in the store.
void SaveHistoryList(CProfileStore &store, const QString &name, const QStringList &list);

// The list two writers changed from the same base: this writer's entries in its order, less those
// the other removed, then those the other added. Entries compare exactly.
QStringList MergeHistoryList(const QStringList &mine, const QStringList &base, const QStringList &theirs);
