// The save-to-disk writer's table: no stream until the writer registers.
#include "browser/net/filewriter.h"

SERVICE_PLAIN_DEFAULTS(FileWriterServices, FILEWRITER_SERVICES)

SERVICE_DEFINE_TABLE(FileWriterServices, FILEWRITER_SERVICES, FileWriter_SetServices)
