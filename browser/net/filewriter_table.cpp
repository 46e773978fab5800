// The save-to-disk writer's table: no stream until the writer registers.
#include "browser/net/filewriter.h"

namespace {
constexpr FileWriterServices Defaults() { return {FILEWRITER_SERVICES(SERVICE_DEFAULT)}; }
FileWriterServices s_table = Defaults();
}  // namespace

SERVICE_SETTER(FileWriterServices, FILEWRITER_SERVICES, FileWriter_SetServices)

FILEWRITER_SERVICES(SERVICE_FORWARD)
