/*
 * Declares the one call that reports a missing component by name.
 */
#pragma once
#include "platform/mfc/cstring.h"
void ReportMissingComponent(LPCSTR lpszName);
