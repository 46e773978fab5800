// String utilities shared by the whole browser.
#pragma once

// 1 when the text is "yes" or "true" in any case, else 0.
int Str_IsYes(const char* s);
// Turns a local path into the path part of a "file:" URL in place (':' to '|', '\' to '/',
// then escaped); the buffer must have room for the escapes.
void URL_FromLocalPath(char* path);
