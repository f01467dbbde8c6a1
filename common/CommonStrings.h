// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// User-visible texts of the shared library, by number.
constexpr int IDS_PROMPT_READONLY = 40200;   // "%1": make a write-protected file writable?
constexpr int IDS_PROMPT_EXISTS = 40201;     // "%1": replace an existing target?
constexpr int IDS_PROMPT_REMOTE_FAIL = 40204; // a transfer between two remote sides failed
constexpr int IDS_PROMPT_CAPTION = 40205;    // "%1": the operation's name

// The text of id, or an empty text for an unknown id.
QString LoadCommonString(int id);
