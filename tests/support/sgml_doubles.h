// A stand-in for the SGML tokenizer, which is not built yet.
#pragma once

struct HTMLDtd;
struct Request;
struct StructuredStream;
struct WindowContext;

namespace sgmldoubles {
extern bool fail;  // SGML_New returns null
// The last SGML_New call.
extern WindowContext* window;
extern const HTMLDtd* dtd;
extern StructuredStream* target;
extern Request* request;
void Reset();
}  // namespace sgmldoubles
