// The protocol registry: which Protocol record serves a Request.
#pragma once

struct Destination;
struct Protocol;
struct Request;

// Adds the record at the head of the registry (records are static and never freed): 1, or 0
// when memory runs out.
int Proto_Register(const Protocol* protocol);
// The built-in protocols, registered so that a lookup meets "http" first (browser/core/modules.cpp
// names them; a lookup in an empty registry registers them first).
void Proto_RegisterBuiltins();
// The disk cache's pseudo protocol, which the choice below hands out for a URL the cache serves
// (null: none; the record is static and never in the registry).
void Proto_SetCacheProtocol(const Protocol* protocol);
// Empties the registry (at exit).
void Proto_FreeRegistry();
// The protocol that serves the Request now, or null when none does. May rewrite a relative
// working URL into an absolute one.
const Protocol* Proto_Select(Request* request, Destination* dest);
