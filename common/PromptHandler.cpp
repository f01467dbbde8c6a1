// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PromptHandler.h"

#include <atomic>

namespace {

class CSafePromptHandler final : public CPromptHandler
{
public:
    int ErrorPrompt(const QString &, const QString &, const QString &, bool errorMode) override
    {
        // In error mode IDYES means Skip; for a specific question IDNO means No.
        return errorMode ? IDYES : IDNO;
    }
    int RetryPrompt(const QString &, const QString &) override { return IDCANCEL; }
    void ShowMessage(const QString &, const QString &) override {}
    bool ConfirmOkCancel(const QString &, const QString &) override { return false; }
    bool ConfirmYesNo(const QString &, const QString &) override { return false; }
};

// Read by worker threads, written once at start-up.
std::atomic<CPromptHandler *> s_installed{nullptr};

} // namespace

void InstallPromptHandler(CPromptHandler *handler)
{
    // The release store pairs with the acquire load in GetPromptHandler, so a worker thread sees a
    // fully built handler.
    s_installed.store(handler, std::memory_order_release);
}

CPromptHandler *GetPromptHandler()
{
    // The fallback is a function-local static, built once on first use, even when several threads
    // call at the same time.
    static CSafePromptHandler safeHandler;
    CPromptHandler *handler = s_installed.load(std::memory_order_acquire);
    return handler ? handler : &safeHandler;
}
