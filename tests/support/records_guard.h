// Keeps a test's changes to the program's two records from reaching the next test: the App and
// Prefs records are copied when the guard is made and put back when it goes.
#pragma once
#include "browser/services.h"

class RecordsGuard {
  public:
    RecordsGuard() : app_(App), prefs_(Prefs) {}
    ~RecordsGuard() {
        App = app_;
        Prefs = prefs_;
    }
    RecordsGuard(const RecordsGuard&) = delete;
    RecordsGuard& operator=(const RecordsGuard&) = delete;

  private:
    AppGlobals app_;
    Preferences prefs_;
};
