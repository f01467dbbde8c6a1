// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CommonStrings.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {
// The translation context of the texts below.
struct CommonStrings
{
    // Gives the struct a tr() whose translation context is CommonStrings.
    Q_DECLARE_TR_FUNCTIONS(CommonStrings)
};
} // namespace

// Returns the translated text for id, with any "%1" left for the caller to fill in through arg().
// An id not listed below gives an empty string.
QString LoadCommonString(int id)
{
    switch (id) {
    case IDS_PROMPT_READONLY:
        return CommonStrings::tr("'%1' is write-protected. Make it writable and go on?");
    case IDS_PROMPT_EXISTS: return CommonStrings::tr("'%1' already exists. Replace it?");
    case IDS_PROMPT_REMOTE_FAIL:
        return CommonStrings::tr("The transfer between the two remote sides failed.");
    case IDS_PROMPT_CAPTION: return CommonStrings::tr("%1 Error");
    default:
        return {};
    }
}
