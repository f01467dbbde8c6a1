// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// User-visible texts of the shared library, by number.
constexpr int IDS_PROMPT_READONLY = 40200;   // clear a read-only attribute?
constexpr int IDS_PROMPT_EXISTS = 40201;     // replace an existing target?
constexpr int IDS_PROMPT_REMOTE_FAIL = 40204; // a transfer between two remote sides failed

// The text of id, or an empty text for an unknown id.
QString LoadCommonString(int id);
