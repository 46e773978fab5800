// What a frame needs to make its view: passed through CreateWindow's creation parameter.
#pragma once
#include "platform/mfc/cobject.h"

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;  // the view to make
    CDocument* m_pCurrentDoc = nullptr;              // the document it shows
    CDocTemplate* m_pNewDocTemplate = nullptr;       // the template that makes the frame
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
