// Character and byte buffers and the form encoder.
#include "browser/core/buffer.h"

#include <cstdint>
#include <cstring>

#include "browser/core/mem.h"

// ---- CharBuffer

CharBuffer* CBuf_New(int32_t step) {
    CharBuffer* buffer = static_cast<CharBuffer*>(Mem_Alloc(sizeof(CharBuffer)));
    // A step below one would never make room and the next character would land past the block.
    if (buffer) buffer->step = step > 0 ? step : 1;
    return buffer;
}

int CBuf_AddChar(CharBuffer* buffer, char c) {
    if (!buffer) return -1;
    if (buffer->used >= buffer->allocated) {
        int32_t step = buffer->step > 0 ? buffer->step : 1;
        if (buffer->allocated > INT32_MAX - step) return -1;
        int32_t size = buffer->allocated + step;
        // The size is recorded only once the block has it, so a failed growth cannot leave
        // allocated promising room that is not there.
        char* data = static_cast<char*>(Mem_Resize(buffer->data, (uint32_t)size));
        if (!data) return -1;
        buffer->data = data;
        buffer->allocated = size;
    }
    buffer->data[buffer->used++] = c;
    return 0;
}

int CBuf_Terminate(CharBuffer* buffer) { return CBuf_AddChar(buffer, '\0'); }

void CBuf_AddString(CharBuffer* buffer, const char* s) {
    if (!s) return;
    while (*s)
        if (CBuf_AddChar(buffer, *s++) != 0) return;
}

void CBuf_Clear(CharBuffer* buffer) {
    if (!buffer) return;
    Mem_Free(buffer->data);
    buffer->data = nullptr;
    buffer->used = 0;
    buffer->allocated = 0;
}

void CBuf_Free(CharBuffer* buffer) {
    if (!buffer) return;
    Mem_Free(buffer->data);
    Mem_Free(buffer);
}

// ---- ByteBuffer

ByteBuffer* ByteBuf_New() {
    ByteBuffer* buffer = static_cast<ByteBuffer*>(Mem_Alloc(sizeof(ByteBuffer)));
    if (buffer && ByteBuf_Init(buffer) != 0) {
        Mem_Free(buffer);
        buffer = nullptr;
    }
    return buffer;
}

int ByteBuf_Init(ByteBuffer* buffer) {
    if (!buffer) return -1;
    char* data = static_cast<char*>(Mem_Alloc(BYTEBUF_STEP));
    if (!data) return -1;
    buffer->data = data;
    buffer->capacity = BYTEBUF_STEP;
    buffer->length = 0;
    buffer->in_use = 1;
    return 0;
}

char* ByteBuf_Data(const ByteBuffer* buffer) { return buffer ? buffer->data : nullptr; }

int32_t ByteBuf_Length(const ByteBuffer* buffer) { return buffer ? buffer->length : 0; }

int ByteBuf_Grow(ByteBuffer* buffer) {
    if (!buffer || buffer->capacity < 0 || buffer->capacity > INT32_MAX - BYTEBUF_STEP) return -1;
    int32_t size = buffer->capacity + BYTEBUF_STEP;
    char* data = static_cast<char*>(Mem_Resize(buffer->data, (uint32_t)size));
    if (!data) return -1;
    buffer->data = data;
    buffer->capacity = size;
    return 0;
}

int ByteBuf_AddByte(ByteBuffer* buffer, char byte) {
    if (!buffer) return -1;
    if (buffer->length >= buffer->capacity && ByteBuf_Grow(buffer) != 0) return -1;
    buffer->data[buffer->length++] = byte;
    return 0;
}

int ByteBuf_AddBytes(ByteBuffer* buffer, const char* bytes, int32_t count) {
    if (count > 0 && !bytes) return -1;
    if (count > 0 && !buffer) return -1;
    // As byte by byte, a growth of 8 KB at a time, but each stretch copied at once.
    while (count > 0) {
        if (buffer->length >= buffer->capacity && ByteBuf_Grow(buffer) != 0) return -1;
        int32_t room = buffer->capacity - buffer->length;
        int32_t n = count < room ? count : room;
        memcpy(buffer->data + buffer->length, bytes, (size_t)n);
        buffer->length += n;
        bytes += n;
        count -= n;
    }
    return 0;
}

int ByteBuf_Clear(ByteBuffer* buffer) {
    if (!buffer) return 0;
    buffer->length = 0;
    if (buffer->data && buffer->capacity > 0) memset(buffer->data, 0, (size_t)buffer->capacity);
    return 0;
}

int ByteBuf_FreeData(ByteBuffer* buffer) {
    if (!buffer) return -1;
    Mem_Free(buffer->data);
    buffer->data = nullptr;
    buffer->length = 0;
    buffer->capacity = 0;
    return 0;
}

void ByteBuf_Free(ByteBuffer* buffer) {
    if (!buffer) return;
    Mem_Free(buffer->data);
    Mem_Free(buffer);
}

// ---- Form encoder

// One bit per character 0x20 to 0x7F: set for * - . 0-9 @ A-Z _ a-z.
static const uint8_t kFormSafe[96] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0,  // 0x20  !"#$%&'()*+,-./
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,  // 0x30 0-9 :;<=>?
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0x40 @A-O
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1,  // 0x50 P-Z [\]^_
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0x60 `a-o
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // 0x70 p-z {|}~ DEL
};

char FormEnc_HexDigit(int value) {
    if (value >= 0 && value <= 9) return (char)('0' + value);
    if (value >= 10 && value <= 15) return (char)('A' + value - 10);
    return '0';
}

int FormEnc_Append(ByteBuffer* buffer, const char* bytes, int32_t count) {
    if (!buffer || (count > 0 && !bytes)) return -1;
    for (int32_t i = 0; i < count; ++i) {
        unsigned b = (uint8_t)bytes[i];
        if (b == 0x20) {
            if (ByteBuf_AddByte(buffer, '+') != 0) return -1;
        } else if (b > 0x20 && b <= 0x7F && kFormSafe[b - 0x20]) {
            if (ByteBuf_AddByte(buffer, (char)b) != 0) return -1;
        } else {
            // A half-written escape would corrupt the byte after it: take it back on failure.
            int32_t mark = buffer->length;
            if (ByteBuf_AddByte(buffer, '%') != 0 ||
                ByteBuf_AddByte(buffer, FormEnc_HexDigit(b >> 4)) != 0 ||
                ByteBuf_AddByte(buffer, FormEnc_HexDigit(b & 0x0F)) != 0) {
                buffer->length = mark;
                return -1;
            }
        }
    }
    return 0;
}
