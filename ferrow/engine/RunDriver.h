// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CRunWindow;

// Runs window.m_pInfo in window.m_nRunMode: builds the runner, prepares it, counts, writes the
// header, walks, finishes, and ends with SetFinished or RequestClose. Called on the worker
// thread (or the console's only thread).
void RunDriver(CRunWindow &window);
