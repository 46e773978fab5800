// Per-window session history.
#pragma once

struct WindowContext;

int Nav_HistoryPush(WindowContext* window, const char* url, int is_post, const char* post_data);
void Nav_HistoryFree(WindowContext* window);
