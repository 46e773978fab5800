// Printing and the page setup that documents are printed with.
#pragma once

#include <windows.h>

#include <cstdint>
#include <ctime>

struct Document;
struct PageSetup;  // browser/services.h
struct WindowContext;

// ---- Page Setup: the modeless dialog that edits a PageSetup record.

// Opens the dialog on the record (brought forward when open); OK stores the edits into it and
// saves the preferences.
void Print_PageSetupDialog(HWND owner, PageSetup* setup);

// ---- Printing a document.

typedef void (*Print_PageCallback)(HDC printer, WindowContext* window);
// A whole job: the Print dialog, the cancel dialog, StartDoc, the callback's pages, EndDoc.
int Print_Document(WindowContext* window, Print_PageCallback pages);
// The document's page callback: lays a copy out for the printer and prints its pages.
void Print_DocumentPages(HDC printer, WindowContext* window);
// The Print dialog on the kept print-setup record; the DC it made, or 0. The caller deletes it.
HDC Print_GetPrinterDC(WindowContext* window, HWND owner);
int Print_Setup(HWND owner, int want_dc);
void Print_FreeSetup();

// Header and footer macros expanded for the window's page; the module's buffer (512 characters).
const char* Print_ExpandMacros(WindowContext* window, const char* text);
void Print_SetPageCount(int count);
void Print_SetCurrentPage(int page);

// The page end for the band starting at `offset` (device y of document y 0): *limit gets the
// device row the page ends at; the result is the band's height.
int32_t Print_Band(const Document* copy, int32_t offset, int32_t top_margin, int32_t bottom_edge,
                   int32_t* limit);
// Pages of a laid-out copy of the given height.
int Print_CountPages(const Document* copy, int32_t height, int32_t top_margin, int32_t bottom_edge);
