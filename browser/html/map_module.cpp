// The image maps' registration: the map cache, reader and loader stand behind the map table.
#include "browser/html/map_module.h"

void Map_RegisterModule() {
    MapServices s = {};
    s.Map_ReleaseIfIdle = Map_ReleaseIfIdleImpl;
    s.Map_Get = Map_GetImpl;
    s.Map_BeginMap = Map_BeginMapImpl;
    s.Map_AddArea = Map_AddAreaImpl;
    s.Map_EndParse = Map_EndParseImpl;
    s.Map_Free = Map_FreeImpl;
    s.HTMLToMap_New = HTMLToMap_NewImpl;
    s.Map_HitTest = Map_HitTestImpl;
    s.Map_LoadTask = Map_LoadTaskImpl;
    Map_SetServices(&s);
}
