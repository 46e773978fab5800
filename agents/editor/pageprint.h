// The header and footer of the script's printed pages: their time stamps, the room they keep
// out of the page and where their lines and rules go, all in the font that prints.
#pragma once
#include <ctime>

#include "platform/mfc/crect.h"
#include "platform/mfc/cstring.h"

class CDC;
class CDWordArray;
class CPageSetupDlg;

struct QuillPrintStamps {
    time_t header = 0;
    time_t footer = 0;
};

// Taken when printing starts: a line whose Time box is checked, or any line of a script whose
// path holds no ".", gets the time now; else the script file's last change (now when the
// file cannot be asked).
QuillPrintStamps QuillPrintTimeStamps(const CPageSetupDlg& setup, LPCSTR lpszPath, time_t now);

// A page's header and footer lines, padded to the page's width in the DC's selected font, and
// their places. An empty line takes no room and gets no rule.
struct QuillPageFrame {
    CString header;
    CString footer;
    int lineHeight = 0;  // the font's tmHeight
    CRect body;          // what is left for the text
    int headerY = 0;     // tops of the lines, and the rules' y
    int headerRuleY = 0;
    int footerY = 0;
    int footerRuleY = 0;
};
QuillPageFrame QuillMakePageFrame(CDC* pDC, const CRect& rectPage, const CPageSetupDlg& setup,
                                  const QuillPrintStamps& stamps, LPCSTR lpszPath, int nPage);
// Prints the frame's lines and rules on the page.
void QuillDrawPageFrame(CDC* pDC, const CRect& rectPage, const QuillPageFrame& frame);

// The page that holds the text index: the last page starting at or before it (pages 1-based,
// starts as the edit view counted them).
UINT QuillPageOfIndex(const CDWordArray& starts, DWORD nIndex);
