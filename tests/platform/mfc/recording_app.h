// The test programs' application object: message boxes are recorded instead of shown.
#pragma once
#include <string>
#include <vector>

#include "platform/mfc/cwinapp.h"

class RecordingApp : public CWinApp {
  public:
    RecordingApp() : CWinApp("Test") {}
    int DoMessageBox(LPCSTR lpszPrompt, UINT, UINT) override {
        boxes.push_back(lpszPrompt);
        return IDOK;
    }
    std::vector<std::string> boxes;
};

RecordingApp& TestApp();
