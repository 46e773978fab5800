// The FTP client: passive-mode loads of "ftp:" URLs over one control connection, which the
// window keeps for its next load to the same server and user.
#pragma once
#include <cstdint>

struct CachedConnection;
struct WindowContext;

int FTP_Load(WindowContext* window, int32_t state, void** data);
// Child tasks: one command and its complete reply; the name list of a directory as a page.
int FTP_CommandTask(WindowContext* window, int32_t state, void** data);
int FTP_ListingTask(WindowContext* window, int32_t state, void** data);
void FTP_CloseConnection(CachedConnection* kept);
// The "ftp" protocol record and the closer of kept FTP connections.
void FTP_Register();

// Reads a PASV reply line: 1 with the address and port (network order), or 0 when it holds
// fewer than seven numbers.
int FTP_ParsePassive(const char* reply, uint32_t* address, uint16_t* port);
// Whether a decoded text may go on a command line: no CR, LF or zero byte.
bool FTP_SafeForCommand(const char* text, uint32_t length);
