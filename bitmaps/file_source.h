// A ByteSource over a file opened for reading; closed when the object goes.
#pragma once
#include <windows.h>
#include "bitmaps/byte_source.h"

class FileSource : public ByteSource {
  public:
    FileSource() = default;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override;
    // False when the file does not open.
    bool Open(const char* path);
    // False when the size cannot be had (then Size() is 0).
    bool TakeSize();
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* dest, size_t n) override;

  private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    uint64_t size_ = 0;
};
