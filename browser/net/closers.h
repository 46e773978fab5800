// Closing the connections that protocol clients keep in a window.
#pragma once

struct CachedConnection;

void FTP_CloseConnection(CachedConnection* kept);
void News_CloseConnection(CachedConnection* kept);
void HTTP_CloseConnection(CachedConnection* kept);
