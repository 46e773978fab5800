// The save-to-disk writer: a stream that ends a load in a file. Served by the writer's module
// once it registers; without it no such stream is made, so the load ends without a document.
#pragma once
#include "browser/core/servicetable.h"
#include "browser/core/stream.h"

#define FILEWRITER_SERVICES(X)                                                                  \
    /* Writes to a temporary file and starts the type's helper application on it.            */ \
    X(Stream*, FileWriter_NewForHelper, (WindowContext * window, Request * request, void* extra, \
                                         Atom type, Atom format, Stream* sink),                \
      (window, request, extra, type, format, sink))                                            \
    /* Asks the user what to do with the data ("Unhandled File Type").                       */ \
    X(Stream*, FileWriter_NewAsk, (WindowContext * window, Request * request, void* extra,    \
                                   Atom type, Atom format, Stream* sink),                      \
      (window, request, extra, type, format, sink))

SERVICE_DECLARE_TABLE(FileWriterServices, FILEWRITER_SERVICES, FileWriter_SetServices)
