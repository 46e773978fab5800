// The archive's failure that is not a file error.
#include "platform/mfc/carchiveexception.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)
