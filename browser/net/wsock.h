// The WinSock binding, loaded by name at run time.
#pragma once

// Closes every socket that is still open.
void WSock_CloseAll();
