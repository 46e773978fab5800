// Recording stand-ins for the formatter, which is not built yet: every call goes to calllog.
#pragma once

struct ByteBuffer;
struct FormatterState;

namespace fmtdoubles {
extern bool fail_create;  // Fmt_Create returns null
// The source buffer the last Fmt_Create was given; the stand-ins free it with the state, as
// the Document would.
extern ByteBuffer* source;
void Reset();
}  // namespace fmtdoubles
