// The WinSock binding, loaded by name at run time. Nothing else in the browser calls WinSock:
// everything goes through these wrappers, which call through a table of entry points that is
// bound to the loaded library or, without one, to stubs that fail harmlessly.
//
// Sockets are Win32 handles, so the browser keeps them in 32-bit variables; -1 is the invalid
// socket and, to the protocol clients, 0 means "no socket".
#pragma once
#include <windows.h>  // brings the WinSock 1.1 declarations (types and constants only are used)

#include <cstdint>

#include "browser/resource.h"

// Binds the table and starts WinSock (version 1.1). `enable` is the network flag (0 with
// -local). -1 when WSAStartup failed (message 20060 reported), else 0, also when nothing was
// bound.
int16_t WSock_Load(int16_t enable);
// At exit: WSACleanup and the library freed when bound; the result of WSACleanup, or 0.
int16_t WSock_Unload();
// 1 while the table points into a loaded library.
int16_t WSock_IsLoaded();
// Copies the WSADATA that WSAStartup filled; a null destination does nothing and gives null.
WSADATA* WSock_GetWSAData(WSADATA* destination);

// The entry points, in binding order.
SOCKET WSock_Accept(SOCKET s, sockaddr* address, int* length);
int WSock_Bind(SOCKET s, const sockaddr* address, int length);
// Closes the socket; it leaves the open-socket table when the close succeeds. In every case
// its waits are dropped (their threads woken) and its queued notifications discarded.
int WSock_CloseSocket(SOCKET s);
int WSock_Connect(SOCKET s, const sockaddr* address, int length);
int WSock_GetSockName(SOCKET s, sockaddr* address, int* length);
u_short WSock_Htons(u_short value);
u_long WSock_Htonl(u_long value);
unsigned long WSock_InetAddr(const char* text);
int WSock_Listen(SOCKET s, int backlog);
u_short WSock_Ntohs(u_short value);
int WSock_Recv(SOCKET s, char* buffer, int length, int flags);
int WSock_Send(SOCKET s, const char* data, int length, int flags);
// A new socket; one other than -1 enters the open-socket table.
SOCKET WSock_Socket(int family, int type, int protocol);
hostent* WSock_GetHostByAddr(const char* address, int length, int type);
hostent* WSock_GetHostByName(const char* name);
int WSock_GetHostName(char* name, int length);
int WSock_Startup(WORD version, WSADATA* data);
int WSock_Cleanup();
int WSock_GetLastError();
BOOL WSock_IsBlocking();
int WSock_CancelBlockingCall();
int WSock_UnhookBlockingHook();
FARPROC WSock_SetBlockingHook(FARPROC hook);
int WSock_SetSockOpt(SOCKET s, int level, int option, const char* value, int length);
int WSock_IoctlSocket(SOCKET s, long command, u_long* argument);
int WSock_CancelAsyncRequest(HANDLE task);
int WSock_AsyncSelect(SOCKET s, HWND window, u_int message, long events);
HANDLE WSock_AsyncGetHostByName(HWND window, u_int message, const char* name, char* buffer,
                                int length);
// Not one of the required entry points: bound when the library has it, else a stub that fails.
// The socket layer uses it only to confirm a connect.
int WSock_GetSockOpt(SOCKET s, int level, int option, char* value, int* length);

// The open-socket table: every socket the browser created and has not closed (200 entries).
void WSock_ClearSockets();
// Stores the socket in the first free entry, or in the last one when all are taken.
int32_t WSock_AddSocket(int32_t s);
void WSock_RemoveSocket(int32_t s);
// Closes every socket in the table through the bound closesocket, drops its waits and clears
// every window's kept connection that held one of them.
void WSock_CloseAll();
