// The start-up registration of the engine's modules: the protocol clients and the modules that
// stand behind tables of their own.
#include "browser/core/modules.h"

#include "browser/core/proto.h"
#include "browser/html/map.h"
#include "browser/image/image.h"
#include "browser/image/viewer.h"
#include "browser/net/dcache.h"
#include "browser/net/filewriter.h"
#include "browser/net/ftp.h"
#include "browser/net/gopher.h"
#include "browser/net/news.h"
#include "browser/net/protocols.h"
#include "browser/net/spm.h"
#include "browser/net/telnet.h"

void Proto_RegisterBuiltins() {
    // Each record goes to the head, so a lookup meets "http" ahead of "file".
    FileProto_Register();
    HTTP_Register();
}

void Engine_RegisterModules() {
    Proto_RegisterBuiltins();
    FTP_Register();
    Gopher_Register();
    News_Register();
    Telnet_Register();
    DCache_Register();
    Image_Register();
    Map_Register();
    Viewer_Register();
    SPM_Register();
    FileWriter_Register();
}
