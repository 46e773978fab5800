// Closing the connection that a protocol client keeps in a window.
#pragma once

struct CachedConnection;

// Closes the socket, frees the kept buffers and empties the slot: the close of every kind that
// has no closer of its own.
void HTTP_CloseConnection(CachedConnection* kept);
