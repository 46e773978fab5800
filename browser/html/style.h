// The style sheet of documents.
#pragma once

struct StyleSheet;

StyleSheet* Style_GetSheet();
