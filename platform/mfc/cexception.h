// Base of the library's exceptions. They are thrown by value and caught by reference, and never
// leave the module that throws them.
#pragma once
#include "platform/mfc/cobject.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
};

// Thrown by CDataExchange::Fail once the user has been told what is wrong.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};
