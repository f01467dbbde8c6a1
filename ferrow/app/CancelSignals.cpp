// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/CancelSignals.h"

#include <csignal>

// Only lock-free atomics may be touched from a signal handler.
static_assert(std::atomic_int::is_always_lock_free);
static_assert(std::atomic<std::atomic_int *>::is_always_lock_free);

namespace {

std::atomic_int s_nReceived{0};
std::atomic<std::atomic_int *> s_pTarget{nullptr};

extern "C" void OnCancelSignal(int)
{
    s_nReceived.store(1);
    if (std::atomic_int *target = s_pTarget.load())
        target->store(1);
}

void InstallFor(int signalNumber, bool once)
{
    struct sigaction action = {};
    action.sa_handler = OnCancelSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the second Ctrl+C gets the default action and kills a stuck run.
    action.sa_flags = (once ? SA_RESETHAND : 0) | SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

} // namespace

namespace CancelSignals {

void Install()
{
    InstallFor(SIGINT, true);
    InstallFor(SIGTERM, true);
    // A closed terminal or a quit key ends the run the same clean way, never in mid-copy.
    InstallFor(SIGHUP, true);
    InstallFor(SIGQUIT, true);
    // A closed output pipe (ferrow LABEL | head) stops the run cleanly instead of killing it in
    // the middle of a copy; later writes to the pipe just fail.
    InstallFor(SIGPIPE, false);
}

void SetCancelTarget(std::atomic_int *cancelFlag)
{
    s_pTarget.store(cancelFlag);
}

bool Received()
{
    return s_nReceived.load() != 0;
}

} // namespace CancelSignals
