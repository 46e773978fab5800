// The SGML tokenizer: a byte stream that drives a structured stream by the HTML definitions.
#pragma once
#include "browser/core/stream.h"

struct HTMLDtd;

// The tokenizer stream feeding `target`; null (reported) when memory fails.
Stream* SGML_New(WindowContext* window, const HTMLDtd* dtd, StructuredStream* target,
                 Request* request);
