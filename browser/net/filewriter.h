// The save-to-disk writer: a stream that ends a load in a file. Served by the writer's module
// once it registers; without it no such stream is made, so the load ends without a document.
#pragma once
#include "browser/core/servicetable.h"
#include "browser/core/stream.h"

// Called when a callback writer ends: (argument, URL, failed).
typedef void (*FileWriterCallback)(void* argument, const char* url, int failed);
enum { FILEWRITER_NAME = 13 };

#define FILEWRITER_SERVICES(X)                                                                  \
    /* Writes to a temporary file and starts the type's helper application on it.            */ \
    X(Stream*, FileWriter_NewForHelper,                                                         \
      (WindowContext * window, Request * request, void* extra, Atom type, Atom format,          \
       Stream* sink),                                                                           \
      (window, request, extra, type, format, sink))                                             \
    /* Asks the user what to do with the data ("Unhandled File Type").                       */ \
    X(Stream*, FileWriter_NewAsk,                                                               \
      (WindowContext * window, Request * request, void* extra, Atom type, Atom format,          \
       Stream* sink),                                                                           \
      (window, request, extra, type, format, sink))                                             \
    /* Writes to the Request's download target (or hands over its local file) and calls    */   \
    /* back (argument, URL, failed) when the data has ended.                                 */ \
    X(Stream*, FileWriter_NewWithCallback,                                                      \
      (WindowContext * window, Request * request, void* argument, Atom type,                    \
       FileWriterCallback callback),                                                            \
      (window, request, argument, type, callback))                                              \
    /* The short name (at most 8 + 3 characters, FILEWRITER_NAME bytes) for a URL's data.    */ \
    X(void, FileWriter_DownloadName, (char* name, const char* url, Atom type), (name, url, type))

SERVICE_DECLARE_TABLE(FileWriterServices, FILEWRITER_SERVICES, FileWriter_SetServices)

// Registers the save-to-disk writer's table.
void FileWriter_Register();
