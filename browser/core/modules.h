// The engine's modules that stand behind tables of their own (the disk cache, the security-module
// host, the save-to-disk writer, the image fetches, decoders and viewer, the image maps) and the
// protocol clients beyond HTTP and files register here, once, at start-up.
#pragma once

void Engine_RegisterModules();
