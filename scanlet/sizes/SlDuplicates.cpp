// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/sizes/SlDuplicates.h"

#include "common/platform/FileHandle.h"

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

// Hash of the file's first block, or with whole of all of it (read in blocks, each block's hash
// seeding the next). A file that cannot be read gets a value no real hash takes in practice:
// the entry's own, marked by the top bit.
quint64 HashOne(const QString &path, QByteArray &buffer, qint64 entry, bool whole)
{
    const quint64 unreadable = UNREADABLE_BIT | quint64(entry);
    Platform::FileHandle file;
    if (!file.OpenRead(path))
        return unreadable;
    size_t hash = 0x5ca11e7;
    for (;;) {
        qint64 filled = 0;
        while (filled < buffer.size()) {
            const qint64 got = file.Read(buffer.data() + filled, buffer.size() - filled);
            if (got < 0)
                return unreadable;
            if (got == 0)
                break;
            filled += got;
        }
        hash = qHash(QByteArrayView(buffer.constData(), filled), hash);
        if (!whole || filled < buffer.size())
            break;
    }
    return quint64(hash) & ~UNREADABLE_BIT;
}

std::vector<quint64> HashEntries(const CFindFiles &list, const std::vector<qint64> &entries,
                                 const std::atomic_bool &stop, int threads, bool whole)
{
    std::vector<quint64> hashes(entries.size(), 0);
    if (threads <= 0)
        threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    threads = std::max(1, std::min(threads, int(entries.size() / 8) + 1));
    const auto work = [&](int first) {
        QByteArray buffer(whole ? 4 * DUP_FIRST_BLOCK : DUP_FIRST_BLOCK, Qt::Uninitialized);
        for (size_t i = size_t(first); i < entries.size(); i += size_t(threads)) {
            if (stop.load(std::memory_order_relaxed))
                return;
            hashes[i] = HashOne(list.GetFullPath(entries[i]), buffer, entries[i], whole);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, t);
    work(0);
    for (std::thread &helper : helpers)
        helper.join();
    return hashes;
}

// Positions in chain of the files whose first-block key leaves their content open: runs of
// three or more of one size and key, longer than the first block. A run of two is settled by
// comparing the pair; in a longer one, pairing by order could pair a copy with a file that
// differs only in its tail and miss it.
std::vector<size_t> OpenRuns(const CFindFiles &list, const std::vector<qint64> &chain,
                             const std::vector<quint64> &keys)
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
        if (j - i >= 3 && sizeOf(order[i]) > quint64(DUP_FIRST_BLOCK))
            open.insert(open.end(), order.begin() + qsizetype(i), order.begin() + qsizetype(j));
        i = j;
    }
    return open;
}

} // namespace

std::vector<quint64> HashFirstBlocks(const CFindFiles &list, const std::vector<qint64> &entries,
                                     const std::atomic_bool &stop, int threads)
{
    return HashEntries(list, entries, stop, threads, false);
}

std::vector<quint64> ContentKeys(const CFindFiles &list, const std::vector<qint64> &chain,
                                 const std::atomic_bool &stop, int threads)
{
    std::vector<quint64> keys = HashFirstBlocks(list, chain, stop, threads);
    const std::vector<size_t> open = OpenRuns(list, chain, keys);
    std::vector<qint64> entries;
    entries.reserve(open.size());
    for (size_t position : open)
        entries.push_back(chain[position]);
    const std::vector<quint64> whole = HashEntries(list, entries, stop, threads, true);
    for (size_t i = 0; i < open.size(); ++i)
        keys[open[i]] = whole[i];
    return keys;
}
