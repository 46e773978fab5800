// Random-access input for the BMP and NE readers: a file in the DLL, a memory buffer in tests
// (which feed the readers arbitrary bytes in bulk).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Exactly n bytes at offset; false when the source ends first or the read fails.
    virtual bool ReadAt(uint64_t offset, void* dest, size_t n) = 0;
};

class MemorySource : public ByteSource {
  public:
    MemorySource(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* dest, size_t n) override {
        if (offset > size_ || n > size_ - offset) return false;
        if (n) std::memcpy(dest, data_ + offset, n);
        return true;
    }

  private:
    const uint8_t* data_;
    size_t size_;
};
