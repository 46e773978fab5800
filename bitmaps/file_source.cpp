// A byte source over a file opened for reading.
#include "bitmaps/file_source.h"

// Reads byte ranges of a file at absolute offsets, through one handle that the object owns and
// closes here. Open comes first, then TakeSize, because ReadAt checks each range against the
// stored size, which stays 0 until TakeSize succeeds.
FileSource::~FileSource() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

bool FileSource::Open(const char* path) {
    if (!path) return false;
    file_ = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    return file_ != INVALID_HANDLE_VALUE;
}

bool FileSource::TakeSize() {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_, &size) || size.QuadPart < 0) return false;
    size_ = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool FileSource::ReadAt(uint64_t offset, void* dest, size_t n) {
    // Subtracting only after the first test avoids a sum that could wrap: with size 100 and offset
    // 90, n = 10 passes and n = 11 fails.
    if (offset > size_ || n > size_ - offset) return false;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN)) return false;
    auto* p = static_cast<uint8_t*>(dest);
    while (n > 0) {
        DWORD want = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n), got = 0;
        // ReadFile succeeds with 0 bytes at the end of the file; without the second test the loop
        // would not end.
        if (!ReadFile(file_, p, want, &got, nullptr) || got == 0) return false;
        p += got;
        n -= got;
    }
    return true;
}
