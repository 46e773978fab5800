// Growable buffers filled a byte at a time, and the form encoder built on the byte buffer.
#pragma once
#include <cstdint>

// ---- CharBuffer: tokens and lines, growing by a step chosen at creation.
// Not zero-terminated unless the user appends a zero.
struct CharBuffer {
    int32_t used;       // characters stored
    int32_t step;       // growth step
    int32_t allocated;  // size of the data block
    char* data;         // null until the first character is added
};

// An empty buffer (no data block yet); null when memory fails.
CharBuffer* CBuf_New(int32_t step);
// Appends one character, growing the block by the step when it is full: 0, or -1 when the
// block cannot grow (the contents stay as they were).
int CBuf_AddChar(CharBuffer* buffer, char c);
// Appends a zero that counts in used; take used back by one before appending more.
int CBuf_Terminate(CharBuffer* buffer);
// Appends the characters of a zero-terminated string, not its terminator.
void CBuf_AddString(CharBuffer* buffer, const char* s);
// Frees the data block; used and allocated become 0, the step stays.
void CBuf_Clear(CharBuffer* buffer);
void CBuf_Free(CharBuffer* buffer);

// ---- ByteBuffer: document sources and other large data, growing by 8 KB.
constexpr int32_t BYTEBUF_STEP = 8192;

struct ByteBuffer {
    int16_t in_use;  // 1 once initialised
    char* data;
    int32_t length;    // bytes stored
    int32_t capacity;  // size of the data block
};

// A record initialised with ByteBuf_Init; null when memory fails.
ByteBuffer* ByteBuf_New();
// Initialises an embedded record with a zero-filled 8 KB block: 0, or -1 without memory.
int ByteBuf_Init(ByteBuffer* buffer);
char* ByteBuf_Data(const ByteBuffer* buffer);
int32_t ByteBuf_Length(const ByteBuffer* buffer);
// Adds 8 KB to the block (not zeroed): 0, or -1 with data and capacity as they were.
int ByteBuf_Grow(ByteBuffer* buffer);
int ByteBuf_AddByte(ByteBuffer* buffer, char byte);
// Appends count bytes; -1 at the first that cannot be appended (the ones before it stay).
int ByteBuf_AddBytes(ByteBuffer* buffer, const char* bytes, int32_t count);
// Empties the buffer and zeroes the whole block; the capacity stays.
int ByteBuf_Clear(ByteBuffer* buffer);
// Frees the data block: data null, length and capacity 0. -1 for a null buffer.
int ByteBuf_FreeData(ByteBuffer* buffer);
// Frees the data block and the record (only for records from ByteBuf_New).
void ByteBuf_Free(ByteBuffer* buffer);

// ---- Form encoder: application/x-www-form-urlencoded.
// '0'-'9' and 'A'-'F' for 0 to 15; '0' for anything else.
char FormEnc_HexDigit(int value);
// Appends the encoded form of count bytes: 0, or -1 at the first byte that cannot be appended
// (the output of the bytes before it stays; the failing byte leaves nothing behind).
// '=' and '&' are the caller's.
int FormEnc_Append(ByteBuffer* buffer, const char* bytes, int32_t count);
