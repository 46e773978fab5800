// The engine's modules register here, once, at start-up: the protocol clients (the disk cache's
// pseudo protocol among them) and the modules that stand behind tables of their own (the disk
// cache, the security-module host, the save-to-disk writer, the image fetches, decoders and
// viewer, the image maps).
#pragma once

void Engine_RegisterModules();
