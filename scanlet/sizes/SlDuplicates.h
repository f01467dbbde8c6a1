// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FindFiles.h"

#include <QtGlobal>
#include <atomic>
#include <vector>

// The duplicate search's steps that need no window: which files may be duplicates, how they
// pair, and the hashes of a file's first bytes that narrow a run of equal sizes before the
// contents are compared byte for byte.

// Files that take part: regular files of at least one byte (no folders, links or devices).
bool IsDuplicateCandidate(const CFindData &entry);

// true when a survives over b as the file that is kept: the earlier last-write time; then the
// shorter name; then the name that sorts first ignoring case; with equal names, b.
bool SurvivesOver(const CFindData &a, const CFindData &b);

struct SlDupPair {
    qint64 nSurvivor = -1;  // entry indexes
    qint64 nCandidate = -1;
};

// The taking-part entries of list in ascending size (equal sizes in listing order), with at
// least one other entry of the same size; keys (may be empty, else one per entry of list)
// further splits runs of equal size.
std::vector<qint64> SameSizeChain(const CFindFiles &list);
// Pairing walk over chain (sorted by size, then key): a run of equal size and key pairs each
// file with the survivor of the files before it, and the survivor goes on.
std::vector<SlDupPair> PairRuns(const CFindFiles &list, std::vector<qint64> chain,
                                const std::vector<quint64> &keys = {});

constexpr qint64 DUP_FIRST_BLOCK = 4 * 1024;
constexpr qint64 DUP_SECOND_BLOCK = 64 * 1024;

// A hash of the first block of the file, opened as listed (a file that now gives fewer bytes
// than listed counts as unreadable); a file that cannot be read gets a value of its own
// (unique), so it pairs with nothing. stop ends the work early (the remaining values are 0).
std::vector<quint64> HashFirstBlocks(const CFindFiles &list, const std::vector<qint64> &entries,
                                     const std::atomic_bool &stop, int threads = 0);
// One key per entry of chain (sorted by size) such that files of equal size and equal key have
// the same content (but for a hash collision, which the byte comparison afterwards catches):
// the first block's hash; where three or more files longer than the first block share size
// and first block, the hash of their first 64 KiB; where three or more longer than that still
// share it, the hash of the whole file. So every run of PairRuns holds one set of
// identical files, and which of them is selected does not depend on the listing's order.
std::vector<quint64> ContentKeys(const CFindFiles &list, const std::vector<qint64> &chain,
                                 const std::atomic_bool &stop, int threads = 0);
