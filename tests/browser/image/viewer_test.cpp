// Tests of the image viewer: its converter, its windows and their commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/hash.h"
#include "browser/core/hotlist.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/html/palette.h"
#include "browser/html/print.h"
#include "browser/image/viewer_internal.h"
#include "browser/net/filewriter.h"
#include "browser/resource.h"
#include "platform/syscalls/syscalls.h"
#include "support/doubles.h"
#include "support/records_guard.h"
#include "support/sys_doubles.h"
#include "support/tables.h"
#include "support/test_printer.h"

namespace {

const std::string kDir = "tests/browser/image/gif-fixtures/";

std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A scratch directory of the test's own, emptied when the test ends.
class Scratch {
  public:
    Scratch() {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        dir_ = std::string(base) + "viewer-test-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir_.c_str(), nullptr);
    }
    ~Scratch() {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir_ + "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do DeleteFileA((dir_ + fd.cFileName).c_str());
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(dir_.c_str());
    }
    std::string Path(const std::string& name) const { return dir_ + name; }
    std::string Copy(const std::string& fixture) const {
        std::string to = Path(fixture);
        CopyFileA((kDir + fixture).c_str(), to.c_str(), FALSE);
        return to;
    }

  private:
    std::string dir_;
};

// The Save As dialog's answer for the next Save As command.
std::string s_answer;
int s_filter;
std::string s_proposed;
int SaveDialog(HWND, const char*, char* name, uint32_t size, int, const char*) {
    s_proposed = name;
    Str_CopyN(name, s_answer.c_str(), (int32_t)size - 1);
    return s_filter;
}

WindowContext* s_topFrame;
WindowContext* TopFrame() { return s_topFrame; }

struct SaveCase {
    int filter;  // 1 the image's own format, 2 bitmap
    const char* typed;
    const char* written;
    bool bitmap;
};

class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App.short_name = "Quellin";
        App.instance = GetModuleHandleA(nullptr);
        App.display_depth = 24;
        FileWriter_Register();
        Viewer_Register();
        tables::Shell().Dlg_SaveFileAs = SaveDialog;
        tables::Shell().WinList_TopFrame = TopFrame;
        ShellServices shell = tables::Shell();
        Shell_SetServices(&shell);
        window_ = Win_NewContext(0);
    }
    void TearDown() override {
        Viewer_DestroyAll();
        Palette_Free();
        sysdoubles::SetDisplay(0, 0);
        tables::Shell().Dlg_SaveFileAs = nullptr;
        tables::Shell().WinList_TopFrame = nullptr;
        s_topFrame = nullptr;
        Mem_Free(window_);
        tables::Apply();
    }

    // A download of the URL whose data lies in `file` (a local file: the viewer shows it where
    // it is) or, for an empty file name, arrives as `data` into a temporary file.
    HWND Download(const std::string& url, const std::string& file, const std::string& data = "",
                  const char* type = "image/gif") {
        Request* r = Request_New();
        r->content_type = Atom_Get(type);
        r->flags |= REQ_BINARY;
        Destination dest = {};
        dest.working_url = const_cast<char*>(url.c_str());
        r->dest = &dest;
        if (!file.empty()) r->save_to_name = Str_Dup(file.c_str());
        Stream* s =
            Viewer_Present(window_, r, nullptr, r->content_type, Atom_Get("www/present"), nullptr);
        if (s) {
            if (file.empty()) {
                s->isa->put_block(s, data.data(), (int32_t)data.size());
                temporary_ = r->download_target ? r->download_target : "";
            }
            s->isa->free(s);
        }
        Request_Free(r);
        return Viewer_EnumWindows(1);
    }

    // Save As with the dialog answering the typed name and filter: the proposed name, and the
    // bytes of the file that should have been written ("" when there is none).
    std::string SaveAs(HWND w, int filter, const char* typed, const char* written) {
        s_answer = scratch_.Path(typed);
        s_filter = filter;
        SendMessageA(w, WM_COMMAND, CMD_SAVE_AS, 0);
        return ReadBytes(scratch_.Path(written));
    }

    RecordsGuard guard_;
    WindowContext* window_ = nullptr;
    Scratch scratch_;
    std::string temporary_;
};

// Whether the window's scroll bar is enabled. EnableScrollBar answers FALSE when the bar is
// already in the state asked for; the state is put back.
bool BarEnabled(HWND w, int bar) {
    if (!EnableScrollBar(w, bar, ESB_DISABLE_BOTH)) return false;
    EnableScrollBar(w, bar, ESB_ENABLE_BOTH);
    return true;
}

// The client width of the window at its narrowest.
LONG MinimumClientWidth(HWND w) {
    RECT outer, client;
    GetWindowRect(w, &outer);
    GetClientRect(w, &client);
    return GetSystemMetrics(SM_CXMINTRACK) - ((outer.right - outer.left) - client.right);
}

TEST_F(ViewerTest, ASmallGifOpensAtItsSizeWithBothBarsDisabledAndIsFoundAgainByUrl) {
    std::string file = scratch_.Copy("plasma8.gif");
    const std::string url = "http://example.test/pictures/plasma8.gif";
    HWND w = Download(url, file);
    ASSERT_NE(w, nullptr);
    char name[64];
    GetClassNameA(w, name, sizeof name);
    EXPECT_STREQ(name, "Quellin_Viewer");
    EXPECT_EQ(Viewer_IsViewerWindow(w), 1);
    char title[128];
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ(title, URL_ShortForDisplay(url.c_str()));
    // Exactly the image's size, where the window may be that narrow.
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, std::max<LONG>(41, MinimumClientWidth(w)));
    EXPECT_EQ(client.bottom, 29);
    EXPECT_FALSE(BarEnabled(w, SB_HORZ));
    EXPECT_FALSE(BarEnabled(w, SB_VERT));
    EXPECT_EQ(GetWindow(w, GW_OWNER), App.hidden_window);

    EXPECT_EQ(Viewer_Activate(url.c_str()), 1);
    EXPECT_EQ(Viewer_Activate("http://example.test/other.gif"), 0);
    EXPECT_EQ(Viewer_EnumWindows(0), nullptr);

    // Closing leaves the user's own file and every browser window as they are.
    WindowContext* frame = Win_NewContext(0);
    frame->frame = CreateWindowA("STATIC", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    s_topFrame = frame;
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(Viewer_EnumWindows(1), nullptr);
    EXPECT_FALSE(Thread_AnyRunning());
    EXPECT_TRUE(Exists(file));
    DestroyWindow(frame->frame);
    Mem_Free(frame);
}

TEST_F(ViewerTest, ADownloadedImageLivesInATemporaryFileUntilTheViewerCloses) {
    HWND w = Download("http://example.test/a/plasma4.gif", "", ReadBytes(kDir + "plasma4.gif"));
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(temporary_.empty());
    EXPECT_TRUE(Exists(temporary_));
    const std::string first = temporary_;
    // A second load of the URL that ran beside the first: still one viewer, and no file left.
    doubles::errors.clear();
    EXPECT_EQ(Download("http://example.test/a/plasma4.gif", "", ReadBytes(kDir + "plasma4.gif")),
              w);
    EXPECT_EQ(Viewer_EnumWindows(0), nullptr);
    EXPECT_NE(temporary_, first);
    EXPECT_FALSE(Exists(temporary_));
    EXPECT_TRUE(doubles::errors.empty());
    DestroyWindow(w);
    EXPECT_FALSE(Exists(first));
}

TEST_F(ViewerTest, WhatCannotBeShownOpensNoWindowAndLeavesNoFile) {
    const char* cases[] = {"bad_code.gif", "zero_size.gif", "overflow.gif"};
    for (const char* fixture : cases) {
        SCOPED_TRACE(fixture);
        EXPECT_EQ(
            Download(std::string("http://example.test/") + fixture, "", ReadBytes(kDir + fixture)),
            nullptr);
        ASSERT_FALSE(temporary_.empty());
        EXPECT_FALSE(Exists(temporary_));
    }
    // Only GIF and JPEG documents are the viewer's.
    Request* r = Request_New();
    EXPECT_EQ(Viewer_Present(window_, r, nullptr, Atom_Get("image/png"), Atom_Get("www/present"),
                             nullptr),
              nullptr);
    Request_Free(r);
}

TEST_F(ViewerTest, ATallImageFillsTheScreenAndScrollsOverItsWholeHeight) {
    HWND w = Download("http://example.test/tall.gif", scratch_.Copy("tall.gif"));
    ASSERT_NE(w, nullptr);
    RECT outer, client, area;
    GetWindowRect(w, &outer);
    GetClientRect(w, &client);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(outer.top, area.top);
    EXPECT_EQ(outer.bottom, area.bottom);
    EXPECT_EQ(client.right, MinimumClientWidth(w));  // as narrow as the window can be
    EXPECT_FALSE(BarEnabled(w, SB_HORZ));
    ASSERT_TRUE(BarEnabled(w, SB_VERT));

    // Positions run to image - client, far past what 16 bits hold.
    const int limit = 65535 - client.bottom;
    ImageViewer* v = Viewer_FromWindow(w);
    struct Step {
        UINT message;
        WPARAM code;
        int expected;
    } steps[] = {
        {WM_VSCROLL, SB_PAGEDOWN, limit / 2},
        {WM_KEYDOWN, VK_DOWN, limit / 2 + limit / 5},
        {WM_KEYDOWN, VK_NEXT, limit},
        {WM_VSCROLL, SB_LINEDOWN, limit},
        {WM_KEYDOWN, VK_UP, limit - limit / 5},
        {WM_KEYDOWN, VK_PRIOR, limit - limit / 5 - limit / 2},
        {WM_VSCROLL, SB_PAGEUP, 0},
        {WM_KEYDOWN, VK_RIGHT, 0},  // nothing to scroll sideways
    };
    for (const Step& s : steps) {
        SendMessageA(w, s.message, s.code, 0);
        EXPECT_EQ(v->v_pos, s.expected) << "after " << s.message << "/" << s.code;
        EXPECT_EQ(GetScrollPos(w, SB_VERT), s.expected);
        EXPECT_EQ(v->h_pos, 0);
    }

    // A taller client keeps the position within the new limit.
    SendMessageA(w, WM_VSCROLL, SB_PAGEDOWN, 0);
    SendMessageA(w, WM_VSCROLL, SB_PAGEDOWN, 0);
    SetWindowPos(w, nullptr, 0, 0, outer.right - outer.left, (outer.bottom - outer.top) / 2,
                 SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(w, &client);
    EXPECT_EQ(v->v_pos, limit);
    SetWindowPos(w, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(v->v_pos, limit);
}

// The pixels of a BMP file as top-down RGB rows (8 and 24-bit files).
std::string BmpPixels(const std::string& data, int* width, int* height) {
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return "";
    auto u32 = [&](size_t at) {
        return (uint32_t)(uint8_t)data[at] | (uint32_t)(uint8_t)data[at + 1] << 8 |
               (uint32_t)(uint8_t)data[at + 2] << 16 | (uint32_t)(uint8_t)data[at + 3] << 24;
    };
    uint32_t offset = u32(10);
    *width = (int)u32(18);
    *height = (int)u32(22);
    int bits = (uint8_t)data[28];
    size_t row = (((size_t)*width * bits + 31) / 32) * 4;
    std::string out;
    for (int y = *height - 1; y >= 0; --y)
        for (int x = 0; x < *width; ++x) {
            size_t at = offset + (size_t)y * row;
            const unsigned char* p;
            if (bits == 8)
                p = (const unsigned char*)data.data() + 54 + 4 * (uint8_t)data[at + x];
            else
                p = (const unsigned char*)data.data() + at + 3 * x;
            out += (char)p[2];
            out += (char)p[1];
            out += (char)p[0];
        }
    return out;
}

std::string Rgb(const std::string& rgba) {
    std::string out;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) out += rgba.substr(i, 3);
    return out;
}

TEST_F(ViewerTest, SaveAsCompletesTheNameByFilterAndWritesABitmapOrACopy) {
    std::string file = scratch_.Copy("plasma8.gif");
    HWND w = Download("http://example.test/pictures/plasma8.gif", file);
    ASSERT_NE(w, nullptr);
    const std::string gif = ReadBytes(file);
    const std::string pixels = Rgb(ReadBytes(kDir + "plasma8.rgba"));
    const SaveCase cases[] = {
        {2, "picture", "picture.BMP", true},  {1, "picture", "picture.GIF", false},
        {1, "lower.bmp", "lower.bmp", true},  // the extension in any case decides
        {2, "upper.Gif", "upper.Gif", false}, {1, "notes.txt", "notes.txt.GIF", false},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string saved = SaveAs(w, c.filter, c.typed, c.written);
        EXPECT_EQ(s_proposed, "plasma8");
        ASSERT_FALSE(saved.empty());
        if (c.bitmap) {
            int width = 0, height = 0;
            EXPECT_EQ(BmpPixels(saved, &width, &height), pixels);
            EXPECT_EQ(width, 41);
            EXPECT_EQ(height, 29);
        } else {
            EXPECT_EQ(saved, gif);
        }
    }
    // The viewer's own file, named in another case, is left as it is.
    std::string upper = file;
    for (char& ch : upper) ch = (char)toupper((unsigned char)ch);
    s_answer = upper;
    s_filter = 2;
    SendMessageA(w, WM_COMMAND, CMD_SAVE_AS, 0);
    EXPECT_EQ(ReadBytes(file), gif);
    // Cancelled: nothing is written.
    EXPECT_EQ(SaveAs(w, 0xFFFF, "cancelled", "cancelled.GIF"), "");
    EXPECT_FALSE(Exists(scratch_.Path("cancelled.BMP")));
}

// The pixels of a binary PPM file (as djpeg writes it), top-down RGB.
std::string PpmPixels(const std::string& data, int* width, int* height) {
    std::istringstream in(data);
    std::string magic;
    int maximum = 0;
    in >> magic >> *width >> *height >> maximum;
    in.get();
    return magic == "P6" ? data.substr((size_t)in.tellg()) : "";
}

TEST_F(ViewerTest, AJpegSavesAsAJpgCopyOrATrueColourBitmap) {
    const std::string jpegs = "tests/browser/image/jpeg-fixtures/";
    CopyFileA((jpegs + "baseline.jpg").c_str(), scratch_.Path("baseline.jpg").c_str(), FALSE);
    std::string file = scratch_.Path("baseline.jpg");
    HWND w = Download("http://example.test/photos/baseline.jpg", file, "", "image/jpeg");
    ASSERT_NE(w, nullptr);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.bottom, 53);
    const std::string jpeg = ReadBytes(file);
    int width = 0, height = 0;
    const std::string reference = PpmPixels(ReadBytes(jpegs + "baseline.ppm"), &width, &height);
    ASSERT_EQ(reference.size(), (size_t)77 * 53 * 3);
    const SaveCase cases[] = {
        {1, "photo", "photo.JPG", false},
        {2, "photo", "photo.BMP", true},
        {2, "long.JPEG", "long.JPEG", false},  // the longer extension is the JPEG's own too
        {1, "wrong.gif", "wrong.gif.JPG", false},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string saved = SaveAs(w, c.filter, c.typed, c.written);
        EXPECT_EQ(s_proposed, "baseline");
        ASSERT_FALSE(saved.empty());
        if (!c.bitmap) {
            EXPECT_EQ(saved, jpeg);
            continue;
        }
        EXPECT_EQ((uint8_t)saved[28], 24);
        std::string pixels = BmpPixels(saved, &width, &height);
        ASSERT_EQ(pixels.size(), reference.size());
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            worst = std::max(worst, std::abs((uint8_t)pixels[i] - (uint8_t)reference[i]));
        EXPECT_LE(worst, 2) << "against djpeg's decode";
    }
}

TEST_F(ViewerTest, AddToHotlistTakesTheUrlAsTitleAndTellsTheViewerOfADuplicate) {
    const std::string url = "http://example.test/hot/plasma8.gif";
    HWND w = Download(url, scratch_.Copy("plasma8.gif"));
    ASSERT_NE(w, nullptr);
    Hotlist_Reset();
    Hotlist_SetLoading(1);  // nothing written to a hotlist file
    doubles::errors.clear();
    SendMessageA(w, WM_COMMAND, CMD_ADD_CURRENT, 0);
    const char* title = nullptr;
    EXPECT_GE(Hash_Find(Hotlist_CurrentFolder(), url.c_str(), &title, nullptr), 0);
    EXPECT_STREQ(title, url.c_str());
    EXPECT_TRUE(doubles::errors.empty());
    SendMessageA(w, WM_COMMAND, CMD_ADD_CURRENT, 0);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, IDS_HOTLIST_DUPLICATE);
    // Reported to the viewer's own window context, whose frame is the viewer.
    ASSERT_EQ(doubles::errors[0].window, Viewer_FromWindow(w)->context);
    EXPECT_EQ(doubles::errors[0].window->frame, w);
    Hotlist_Reset();
    Hotlist_SetLoading(0);
}

std::vector<UINT> ClipboardFormats() {
    std::vector<UINT> formats;
    if (!OpenClipboard(nullptr)) return formats;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
    CloseClipboard();
    return formats;
}
bool Has(const std::vector<UINT>& formats, UINT format) {
    for (UINT f : formats)
        if (f == format) return true;
    return false;
}

TEST_F(ViewerTest, CopyPutsTheImageAndItsPaletteOnTheClipboard) {
    HWND w = Download("http://example.test/plasma8.gif", scratch_.Copy("plasma8.gif"));
    ASSERT_NE(w, nullptr);
    SendMessageA(w, WM_COMMAND, CMD_COPY, 0);
    ASSERT_TRUE(Has(ClipboardFormats(), CF_DIB));
    ASSERT_TRUE(Has(ClipboardFormats(), CF_PALETTE));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL dib = GetClipboardData(CF_DIB);
    const BITMAPINFO* info = dib ? static_cast<const BITMAPINFO*>(GlobalLock(dib)) : nullptr;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bmiHeader.biWidth, 41);
    EXPECT_EQ(info->bmiHeader.biHeight, 29);
    EXPECT_EQ(info->bmiHeader.biBitCount, 8);
    // The first pixel (bottom-left) has the colour ImageMagick gives it.
    const std::string pixels = Rgb(ReadBytes(kDir + "plasma8.rgba"));
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(info->bmiColors + 256);
    const RGBQUAD& q = info->bmiColors[bits[0]];
    const size_t at = (size_t)28 * 41 * 3;
    EXPECT_EQ(std::string({(char)q.rgbRed, (char)q.rgbGreen, (char)q.rgbBlue}),
              pixels.substr(at, 3));
    GlobalUnlock(dib);
    HPALETTE palette = (HPALETTE)GetClipboardData(CF_PALETTE);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 256u);
    CloseClipboard();

    // On an 8-bit display: the device bitmap with the display palette beside it.
    DestroyWindow(w);
    sysdoubles::SetDisplay(8, 1);
    Palette_Create();
    w = Download("http://example.test/plasma8.gif", scratch_.Copy("plasma8.gif"));
    ASSERT_NE(w, nullptr);
    SendMessageA(w, WM_COMMAND, CMD_COPY, 0);
    std::vector<UINT> formats = ClipboardFormats();
    EXPECT_TRUE(Has(formats, CF_BITMAP));
    EXPECT_TRUE(Has(formats, CF_PALETTE));
    ASSERT_TRUE(OpenClipboard(nullptr));
    BITMAP bm = {};
    EXPECT_TRUE(GetObjectA(GetClipboardData(CF_BITMAP), sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 41);
    EXPECT_EQ(bm.bmHeight, 29);
    palette = (HPALETTE)GetClipboardData(CF_PALETTE);
    ASSERT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), (UINT)PALETTE_ENTRIES);
    PALETTEENTRY e = {};
    GetPaletteEntries(palette, 36 * 5 + 6 * 1 + 2, 1, &e);  // a cube colour
    EXPECT_EQ(RGB(e.peRed, e.peGreen, e.peBlue), RGB(255, 51, 102));
    CloseClipboard();
}

// A printer of its own: the printing tests of other programs may run at the same time.
const char kViewerPrinter[] = "Viewer Test Printer";
BOOL WINAPI ChooseTestPrinter(PRINTDLGA* dialog) {
    dialog->hDC = CreateDCA(nullptr, kViewerPrinter, nullptr, nullptr);
    return dialog->hDC != nullptr;
}
int EnableAllWindows(int, int) { return 1; }

// The printed page through Wine's PostScript driver, rendered by ghostscript at 72 dpi: the
// image stands inside the margins at one point a pixel.
TEST_F(ViewerTest, PrintPutsTheImageInsideTheMarginsAtOnePointAPixel) {
    if (!Exists("Z:\\usr\\bin\\gs")) GTEST_SKIP() << "ghostscript is not installed";
    const std::string unix_dir = testprinter::UnixPath(scratch_.Path(""));
    ASSERT_FALSE(unix_dir.empty());
    const std::string page_file = unix_dir + "/page.pgm";
    ASSERT_TRUE(testprinter::Install(
        "|cat > " + unix_dir + "/job.ps; /usr/bin/gs -q -dSAFER " +
            "-dBATCH -dNOPAUSE -sDEVICE=pgmraw -r72 -sOutputFile=" + page_file + " " + unix_dir +
            "/job.ps; touch " + unix_dir + "/job.done",
        false, kViewerPrinter));
    // The dialog, the modal lock and the printer are put back however the test ends.
    struct Restore {
        decltype(tables::Shell().App_EnableAllWindows) lock = tables::Shell().App_EnableAllWindows;
        ~Restore() {
            Sys.PrintDlgA = Sys_Defaults().PrintDlgA;
            Print_FreeSetup();
            testprinter::Remove(kViewerPrinter);
            tables::Shell().App_EnableAllWindows = lock;
        }
    } restore;
    Sys.PrintDlgA = ChooseTestPrinter;
    // Only the shell's table: the other tables hold the real viewer and writer.
    tables::Shell().App_EnableAllWindows = EnableAllWindows;
    ShellServices shell = tables::Shell();
    Shell_SetServices(&shell);
    Prefs.page_setup.margin_left = Prefs.page_setup.margin_top = 0.75f;
    Prefs.page_setup.margin_right = Prefs.page_setup.margin_bottom = 0.75f;

    CopyFileA("tests/browser/image/jpeg-fixtures/baseline.jpg",
              scratch_.Path("baseline.jpg").c_str(), FALSE);
    HWND w = Download("http://example.test/photos/baseline.jpg", scratch_.Path("baseline.jpg"), "",
                      "image/jpeg");
    ASSERT_NE(w, nullptr);
    SendMessageA(w, WM_COMMAND, CMD_PRINT, 0);
    for (int waited = 0; waited < 300 && !Exists(scratch_.Path("job.done")); ++waited) Sleep(100);
    ASSERT_TRUE(Exists(scratch_.Path("job.done"))) << "the job did not reach ghostscript";

    // P5, width, height and 255 (ghostscript puts a comment line between), then a byte a
    // pixel: the box of what is not paper-white.
    std::istringstream in(ReadBytes(scratch_.Path("page.pgm")));
    std::string magic, field;
    std::vector<int> numbers;
    in >> magic;
    while (numbers.size() < 3 && in >> field) {
        if (field[0] == '#')
            std::getline(in, field);
        else
            numbers.push_back(atoi(field.c_str()));
    }
    in.get();
    ASSERT_EQ(magic, "P5");
    ASSERT_EQ(numbers.size(), 3u);
    const int width = numbers[0], height = numbers[1];
    ASSERT_EQ((width + 1) / 72, 8);  // Letter paper: 8.5 by 11 inches
    std::string pixels((size_t)width * (size_t)height, '\0');
    in.read(&pixels[0], (std::streamsize)pixels.size());
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((unsigned char)pixels[(size_t)y * width + x] < 240) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "nothing was printed";
    // The printable area starts 18 points from the paper's left and 36 from its top; the margins
    // add 54 points each. The picture's top row and left column are dark all along.
    EXPECT_NEAR(left, 18 + 54, 1);
    EXPECT_NEAR(top, 36 + 54, 1);
    EXPECT_NEAR(right - left + 1, 77, 1);
    EXPECT_NEAR(bottom - top + 1, 53, 1);
}

}  // namespace
