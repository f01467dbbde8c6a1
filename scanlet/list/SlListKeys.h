// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractItemView;
class QKeyEvent;

// Keys of the list's item views as file managers use them: Home and End (with or without
// Ctrl) go to the first and the last row and select it, Shift extends the selection to it;
// in the details Left and Right scroll sideways instead of moving between columns, and typing
// searches the names whatever column the current index was left in. True when the key was
// handled here; the view's own handling follows otherwise.
bool HandleListKey(QAbstractItemView *view, const QKeyEvent &key);
