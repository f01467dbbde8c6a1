// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CommonStrings.h"

using namespace Qt::StringLiterals;

QString LoadCommonString(int id)
{
    switch (id) {
    case IDS_PROMPT_READONLY:
        return u"The file is read-only. Remove the read-only attribute and continue?"_s;
    case IDS_PROMPT_EXISTS:
        return u"The target file already exists. Replace it?"_s;
    case IDS_PROMPT_REMOTE_FAIL:
        return u"The transfer between the two remote sides failed."_s;
    default:
        return {};
    }
}
