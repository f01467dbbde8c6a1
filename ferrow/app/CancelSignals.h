// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

// Ctrl+C (SIGINT) and SIGTERM stop a console run cleanly: the handler only stores 1 into the
// cancel flag of the run going on and into a process-wide flag that keeps queued runs from
// starting. The handler removes itself on delivery, so a second signal ends the process the
// default way when a run is stuck.
namespace CancelSignals {

// Installs the handlers for SIGINT, SIGTERM and SIGPIPE.
void Install();
// The flag the next signal sets (null: none). The flag must outlive its registration.
void SetCancelTarget(std::atomic_int *cancelFlag);
// A signal arrived since Install.
bool Received();

} // namespace CancelSignals
