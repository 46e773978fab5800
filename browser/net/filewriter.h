// The save-to-disk writer: a stream that ends a load in a file.
#pragma once
#include "browser/core/stream.h"

// Writes to a temporary file and starts the type's helper application on it when complete.
Stream* FileWriter_NewForHelper(WindowContext* window, Request* request, void* extra, Atom type,
                                Atom format, Stream* sink);
// Asks the user what to do with the data ("Unhandled File Type").
Stream* FileWriter_NewAsk(WindowContext* window, Request* request, void* extra, Atom type,
                          Atom format, Stream* sink);
