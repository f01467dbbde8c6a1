// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/ListSettings.h"

#include "common/ProfileKeys.h"
#include "common/platform/ProfileStore.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// Both values are stored as binary under the settings section.
const QString KEY_COLUMN_WIDTH = u"ColumnWidth"_s;
const QString KEY_COLUMN_ORDER = u"ColumnOrder"_s;

// Stored as the original's binary values: little-endian signed 32-bit integers.
QByteArray PackInts(const int *values, int count)
{
    // Four bytes per value; every byte is written below, so leaving the buffer uninitialized is
    // harmless.
    QByteArray bytes(count * 4, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint32>(values[i], bytes.data() + i * 4);
    return bytes;
}

int UnpackInt(const QByteArray &bytes, int index)
{
    // The caller must make sure that index * 4 + 4 does not pass the end of bytes.
    return qFromLittleEndian<qint32>(bytes.constData() + index * 4);
}

} // namespace

CListSettings::ColumnWidths CListSettings::DefaultColumnWidths()
{
    // One width per column key, fourteen in all, matching COLUMN_KEYS.
    return {120, 60, 40, 80, 32, 32, 60, 120, 80, 60, 60, 60, 60, 32};
}

std::array<CListSettings::ColumnOrder, CListSettings::LIST_KINDS> CListSettings::DefaultColumnOrders()
{
    std::array<ColumnOrder, LIST_KINDS> orders;
    // Every list kind starts with the same order, slots 0 to 7.
    for (ColumnOrder &order : orders)
        order = {0, 1, 2, 3, 4, 5, 6, 7};
    return orders;
}

void CListSettings::LoadColumns(const CProfileStore &store)
{
    const QByteArray widths = store.GetBinary(PROFILE_SECTION_SETTINGS, KEY_COLUMN_WIDTH);
    // Any non-empty value counts as stored, even one too short to hold a single width.
    m_bColumnWidthsStored = !widths.isEmpty();
    // A trailing partial value is dropped and values past fourteen are ignored; for example, 10
    // bytes give 2 widths, and the remaining keys keep their current widths.
    const int widthCount = std::min<int>(COLUMN_KEYS, int(widths.size() / 4));
    for (int i = 0; i < widthCount; ++i)
        m_anColumnWidth[size_t(i)] = UnpackInt(widths, i);

    const QByteArray orders = store.GetBinary(PROFILE_SECTION_SETTINGS, KEY_COLUMN_ORDER);
    // Only exactly 5 × 8 × 4 = 160 bytes are accepted; anything else leaves every order unchanged.
    if (orders.size() != LIST_KINDS * ORDER_SLOTS * 4)
        return;
    for (int kind = 0; kind < LIST_KINDS; ++kind)
        for (int slot = 0; slot < ORDER_SLOTS; ++slot)
            m_anColumnOrder[size_t(kind)][size_t(slot)] = UnpackInt(orders, kind * ORDER_SLOTS + slot);
}

void CListSettings::SaveColumns(CProfileStore &store) const
{
    // All fourteen widths are always written, so a shorter stored value becomes complete on the
    // next save.
    store.WriteBinary(PROFILE_SECTION_SETTINGS, KEY_COLUMN_WIDTH,
                      PackInts(m_anColumnWidth.data(), COLUMN_KEYS));
    std::array<int, LIST_KINDS * ORDER_SLOTS> flat;
    // Flattens in the same kind-major order that LoadColumns reads back.
    for (int kind = 0; kind < LIST_KINDS; ++kind)
        for (int slot = 0; slot < ORDER_SLOTS; ++slot)
            flat[size_t(kind * ORDER_SLOTS + slot)] = m_anColumnOrder[size_t(kind)][size_t(slot)];
    store.WriteBinary(PROFILE_SECTION_SETTINGS, KEY_COLUMN_ORDER, PackInts(flat.data(), int(flat.size())));
}
