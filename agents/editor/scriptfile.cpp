// Reading script files for the Open command.
#include "agents/editor/scriptfile.h"

#include "agents/editor/resource.h"

// Sizes and loads a script through Win32 calls. The size query goes by path without opening the
// file, and turns 4 GB or more into 0xFFFFFFFF so that it can't wrap to a small number. The read
// measures its own open handle and fills a local buffer.
DWORD QuillScriptFileSize(LPCSTR lpszPath) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(lpszPath, GetFileExInfoStandard, &data)) return 0;
    return data.nFileSizeHigh ? 0xFFFFFFFF : data.nFileSizeLow;
}

UINT QuillReadScript(LPCSTR lpszPath, std::string& text) {
    // Opened for writing too: a script the editor could not save back is not opened.
    HANDLE h =
        ::CreateFileA(lpszPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return IDS_CANNOT_OPEN;
    DWORD high = 0;
    DWORD size = ::GetFileSize(h, &high);
    // This value can also be a genuine low half, so the last error decides.
    if (size == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR) {
        ::CloseHandle(h);
        return IDS_CANNOT_OPEN;
    }
    if (high || size > kQuillMaxScriptSize) {
        ::CloseHandle(h);
        return IDS_FILE_TOO_LARGE;
    }
    std::string data(size, '\0');
    DWORD got = 0;
    BOOL ok = size == 0 || ::ReadFile(h, &data[0], size, &got, nullptr);
    ::CloseHandle(h);
    if (!ok || got != size) return IDS_CANNOT_OPEN;
    // Swapped in only after a complete read.
    text.swap(data);
    return 0;
}
