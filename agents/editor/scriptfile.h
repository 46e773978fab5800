// Script files as the editor reads them: plain bytes, at most 32 KB.
#pragma once
#include <windows.h>

#include <string>

// The largest script the editor opens, in bytes.
const DWORD kQuillMaxScriptSize = 32768;

// The file's size in bytes; 0 when it cannot be told (the read then reports the file).
DWORD QuillScriptFileSize(LPCSTR lpszPath);

// Reads the whole script for the Open command: 0, or the message to show (151 the file cannot be
// opened for reading and writing, 165 it is larger than the editor takes). The text is left
// alone on failure.
UINT QuillReadScript(LPCSTR lpszPath, std::string& text);
