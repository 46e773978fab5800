// Scrolling a document in its window.
#pragma once

struct WindowContext;

void Scroll_DocChanged(WindowContext* window);
