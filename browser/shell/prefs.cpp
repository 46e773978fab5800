#include "browser/shell/prefs.h"

Preferences Prefs;
