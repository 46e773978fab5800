// The one print job that may run at a time, shared by the printing files.
#pragma once
#include <windows.h>

#include <cstdint>

struct WindowContext;

struct PrintJob {
    int16_t cancelled;
    HWND cancel_dialog;
    HDC printer;
    int16_t current_page;  // counts pages skipped by the page range too
    int16_t page_count;
    WindowContext* window;
};

PrintJob& Print_Job();
// The kept print-setup record, or null before the first Print dialog.
PRINTDLGA* Print_SetupRecord();
// -1: cancelled; 0: the page is outside the chosen range; 1: started, with header and footer.
int Print_StartPage(WindowContext* window, int32_t top, int32_t left, int32_t bottom, int32_t right,
                    int32_t page_height);
// 1 to go on, 0 to stop (cancelled, or the driver reported an error).
int Print_EndPage();
void Print_UpdatePageText(HWND dialog);
// The job's abort procedure: handles waiting messages (the cancel dialog's first) until the queue
// is empty or the job is cancelled; nonzero to go on.
BOOL CALLBACK Print_AbortProc(HDC dc, int code);
