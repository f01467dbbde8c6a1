// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/sizes/SlDuplicates.h"

#include "common/platform/FileHandle.h"
#include "common/platform/PathAnchor.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <thread>

bool IsDuplicateCandidate(const CFindData &entry)
{
    constexpr quint32 notRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return !(entry.m_dwAttributes & notRegular) && entry.m_nFileSize > 0;
}

bool SurvivesOver(const CFindData &a, const CFindData &b)
{
    if (a.m_ftLastWrite != b.m_ftLastWrite)
        return a.m_ftLastWrite < b.m_ftLastWrite;
    const QStringView nameA = a.GetNameView();
    const QStringView nameB = b.GetNameView();
    if (nameA.size() != nameB.size())
        return nameA.size() < nameB.size();
    return nameA.compare(nameB, Qt::CaseInsensitive) < 0;
}

std::vector<qint64> SameSizeChain(const CFindFiles &list)
{
    std::vector<qint64> all;
    for (qint64 i = 0; i < list.GetCount(); ++i)
        if (IsDuplicateCandidate(list[i]))
            all.push_back(i);
    std::stable_sort(all.begin(), all.end(),
                     [&](qint64 a, qint64 b) { return list[a].m_nFileSize < list[b].m_nFileSize; });
    std::vector<qint64> chain;
    for (size_t i = 0; i < all.size();) {
        size_t j = i + 1;
        while (j < all.size() && list[all[j]].m_nFileSize == list[all[i]].m_nFileSize)
            ++j;
        if (j - i > 1)
            chain.insert(chain.end(), all.begin() + qsizetype(i), all.begin() + qsizetype(j));
        i = j;
    }
    return chain;
}

std::vector<SlDupPair> PairRuns(const CFindFiles &list, std::vector<qint64> chain, const std::vector<quint64> &keys)
{
    const auto keyOf = [&](qint64 entry) { return keys.empty() ? 0 : keys[size_t(entry)]; };
    if (!keys.empty()) {
        std::stable_sort(chain.begin(), chain.end(), [&](qint64 a, qint64 b) {
            if (list[a].m_nFileSize != list[b].m_nFileSize)
                return list[a].m_nFileSize < list[b].m_nFileSize;
            return keyOf(a) < keyOf(b);
        });
    }
    std::vector<SlDupPair> pairs;
    qint64 reference = -1;
    for (qint64 f : chain) {
        if (reference < 0 || list[f].m_nFileSize != list[reference].m_nFileSize || keyOf(f) != keyOf(reference)) {
            reference = f;
            continue;
        }
        const bool fSurvives = SurvivesOver(list[f], list[reference]);
        const SlDupPair pair = fSurvives ? SlDupPair{f, reference} : SlDupPair{reference, f};
        pairs.push_back(pair);
        reference = pair.nSurvivor;
    }
    return pairs;
}

namespace {

constexpr quint64 UNREADABLE_BIT = 1ULL << 63;
constexpr qint64 WHOLE_FILE = -1;
constexpr qint64 READ_CHUNK = 256 * 1024;
// Files whose content the threads take at a time: few enough to share out the work, enough to
// keep a thread in one folder.
constexpr size_t WORK_SLICE = 64;

// Hash of the file's first prefix bytes (WHOLE_FILE: all of its listed size), read in chunks,
// each chunk's hash seeding the next. The file is opened as listed, without another look at
// it; one that cannot be read, or that gives fewer bytes than listed (it changed since), gets
// a value no real hash takes in practice: the entry's own, marked by the top bit.
quint64 HashOne(const CFindFiles &list, qint64 entry, qint64 prefix, Platform::PathAnchor &anchor,
                QByteArray &buffer)
{
    const quint64 unreadable = UNREADABLE_BIT | quint64(entry);
    const quint64 listed = list[entry].m_nFileSize;
    Platform::FileHandle file;
    if (!file.OpenListed(list.GetFullPath(entry), listed, &anchor))
        return unreadable;
    quint64 left = prefix == WHOLE_FILE ? listed : std::min(listed, quint64(prefix));
    size_t hash = 0x5ca11e7;
    while (left > 0) {
        const qint64 want = qint64(std::min(left, quint64(buffer.size())));
        // Never past the listed size, so what is read is the regular file listed.
        if (file.Read(buffer.data(), want) != want)
            return unreadable;
        hash = qHash(QByteArrayView(buffer.constData(), want), hash);
        left -= quint64(want);
    }
    return quint64(hash) & ~UNREADABLE_BIT;
}

// entries in folder order, so that a thread that takes a slice of them opens each folder once.
std::vector<size_t> ByFolder(const CFindFiles &list, const std::vector<qint64> &entries)
{
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return list[entries[a]].m_strSubPath < list[entries[b]].m_strSubPath;
    });
    return order;
}

std::vector<quint64> HashEntries(const CFindFiles &list, const std::vector<qint64> &entries,
                                 const std::atomic_bool &stop, int threads, qint64 prefix)
{
    std::vector<quint64> hashes(entries.size(), 0);
    if (entries.empty())
        return hashes;
    if (threads <= 0)
        threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    threads = std::max(1, std::min(threads, int(entries.size() / WORK_SLICE) + 1));
    const std::vector<size_t> order = ByFolder(list, entries);
    std::atomic<size_t> next{0};
    const qint64 bufferSize = prefix == WHOLE_FILE ? READ_CHUNK : std::min(prefix, READ_CHUNK);
    const auto work = [&] {
        // Each thread reaches the files through folder handles of its own: a link below the
        // listed folder is never followed, and each folder is looked up once.
        Platform::PathAnchor anchor;
        anchor.SetRoot(list.GetPath());
        QByteArray buffer(bufferSize, Qt::Uninitialized);
        for (;;) {
            const size_t first = next.fetch_add(WORK_SLICE, std::memory_order_relaxed);
            for (size_t i = first; i < std::min(first + WORK_SLICE, order.size()); ++i) {
                if (stop.load(std::memory_order_relaxed))
                    return;
                const size_t position = order[i];
                hashes[position] = HashOne(list, entries[position], prefix, anchor, buffer);
            }
            if (first + WORK_SLICE >= order.size())
                return;
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread &helper : helpers)
        helper.join();
    return hashes;
}

// Positions in chain of the files whose key, made from their first known bytes, leaves their
// content open: runs of three or more of one size and key, longer than known. A run of two is
// settled by comparing the pair; in a longer one, pairing by order could pair a copy with a
// file that differs only further on and miss it.
std::vector<size_t> OpenRuns(const CFindFiles &list, const std::vector<qint64> &chain,
                             const std::vector<quint64> &keys, qint64 known)
{
    std::vector<size_t> order(chain.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const auto sizeOf = [&](size_t i) { return list[chain[i]].m_nFileSize; };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sizeOf(a) != sizeOf(b) ? sizeOf(a) < sizeOf(b) : keys[a] < keys[b];
    });
    std::vector<size_t> open;
    for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;
        while (j < order.size() && sizeOf(order[j]) == sizeOf(order[i]) && keys[order[j]] == keys[order[i]])
            ++j;
        if (j - i >= 3 && sizeOf(order[i]) > quint64(known))
            open.insert(open.end(), order.begin() + qsizetype(i), order.begin() + qsizetype(j));
        i = j;
    }
    return open;
}

// Replaces the keys of the open runs by the hash of a longer prefix of their files; false when
// no run was open.
bool RefineOpenRuns(const CFindFiles &list, const std::vector<qint64> &chain, std::vector<quint64> &keys,
                    qint64 known, qint64 prefix, const std::atomic_bool &stop, int threads)
{
    const std::vector<size_t> open = OpenRuns(list, chain, keys, known);
    if (open.empty())
        return false;
    std::vector<qint64> entries;
    entries.reserve(open.size());
    for (size_t position : open)
        entries.push_back(chain[position]);
    const std::vector<quint64> longer = HashEntries(list, entries, stop, threads, prefix);
    for (size_t i = 0; i < open.size(); ++i)
        keys[open[i]] = longer[i];
    return true;
}

} // namespace

std::vector<quint64> HashFirstBlocks(const CFindFiles &list, const std::vector<qint64> &entries,
                                     const std::atomic_bool &stop, int threads)
{
    return HashEntries(list, entries, stop, threads, DUP_FIRST_BLOCK);
}

std::vector<quint64> ContentKeys(const CFindFiles &list, const std::vector<qint64> &chain,
                                 const std::atomic_bool &stop, int threads)
{
    // Most files that share a size differ early: a small first block splits them, and only
    // the runs it leaves open cost a longer read.
    std::vector<quint64> keys = HashFirstBlocks(list, chain, stop, threads);
    if (RefineOpenRuns(list, chain, keys, DUP_FIRST_BLOCK, DUP_SECOND_BLOCK, stop, threads))
        RefineOpenRuns(list, chain, keys, DUP_SECOND_BLOCK, WHOLE_FILE, stop, threads);
    return keys;
}
