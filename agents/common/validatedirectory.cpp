// The data-exchange check of an 8.3 directory name.
#include "agents/common/validatedirectory.h"

#include "agents/common/agentstrings.h"
#include "platform/mfc/ddx.h"
#include "platform/mfc/msgbox.h"

// Checks a name in the saving pass of a dialog's data exchange, first for length, then for
// periods, then for characters; an empty name passes. A rejection ends in Fail, which throws in
// MFC, so the later checks are not reached.
const char kDirMultiplePeriodsText[] =
    "While a path can contain a period, multiple periods are not allowed.";
const char kDirBadCharactersText[] =
    "Paths may not contain any of the following characters:\n \\ / ' \" ; : < > , . = + ` ! @ # $ "
    "% ^ & * ( )";

namespace {
const char kForbidden[] = "\\/`'\"[]{}?:;<>,*&^%$#@!+=|()";
}

void ValidateDirectoryName(CDataExchange* pDX, const CString& name) {
    if (!pDX->m_bSaveAndValidate || name.IsEmpty()) return;
    int period = name.Find('.');
    if (period >= 0) {
        // Eight characters, a period and three more: the 12 counts the whole name.
        DDV_MaxChars(pDX, name, 12);
        // In "a.b.c" the first period is at 1, so the search from 2 finds the one at 3.
        if (name.Find('.', period + 1) >= 0) {
            AfxMessageBox(LoadAgentString(IDS_DIR_MULTIPLE_PERIODS, kDirMultiplePeriodsText),
                          MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    } else {
        DDV_MaxChars(pDX, name, 8);
    }
    if (name.FindOneOf(kForbidden) >= 0) {
        AfxMessageBox(LoadAgentString(IDS_DIR_BAD_CHARACTERS, kDirBadCharactersText),
                      MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
