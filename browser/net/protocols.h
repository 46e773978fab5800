// The protocol clients' entry points, as the protocol registry knows them. Each task's first
// data block is the load's LoadParams.
#pragma once
#include <cstdint>

struct Request;
struct WindowContext;

int HTTP_Load(WindowContext* window, int32_t state, void** data);
int FileProto_Load(WindowContext* window, int32_t state, void** data);
// The "http" and "file" protocol records.
void HTTP_Register();
void FileProto_Register();
