// The run-time classes of the library's exceptions.
#include "platform/mfc/cexception.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CUserException, CException)
