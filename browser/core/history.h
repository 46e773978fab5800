// Per-window session history: the pages a window has shown, newest first, for Back and Forward.
#pragma once
#include <cstdint>

struct WindowContext;

struct SessionHistoryEntry {
    char* url;
    int16_t is_post;
    char* post_data;  // or null
};

int Nav_HistoryPush(WindowContext* window, const char* url, int is_post, const char* post_data);
void Nav_Back(WindowContext* window);
void Nav_Forward(WindowContext* window);
int Nav_CanBack(WindowContext* window);
int Nav_CanForward(WindowContext* window);
void Nav_HistoryFree(WindowContext* window);
