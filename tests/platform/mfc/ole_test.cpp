// OLE start-up and the automation class factory of a document template.
#include <gtest/gtest.h>

#include "docview_fixture.h"

namespace {

// {5E1B7C42-7A4D-4F0A-9C1E-3B2D6A8F0C11}
const CLSID kTestClsid = {
    0x5e1b7c42, 0x7a4d, 0x4f0a, {0x9c, 0x1e, 0x3b, 0x2d, 0x6a, 0x8f, 0x0c, 0x11}};

// Reads the default value of a key under HKEY_CLASSES_ROOT. A missing key, a failed call and a
// value too long for the buffer all come back as an empty string, so a comparison with the
// expected text fails plainly.
CString QueryClassesRoot(LPCSTR key) {
    char value[MAX_PATH] = "";
    LONG size = sizeof value;
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, key, value, &size) != ERROR_SUCCESS) return "";
    return value;
}

TEST(OleTemplateServer, ItsFactoryHandsOutTheDocumentsDispatchAndItsClassIsRegistered) {
    // The application and the server live in the inner block so that both are destroyed before
    // AfxOleTerm runs at the end.
    ASSERT_TRUE(AfxOleInit());
    {
        DocApp app;
        CDocTemplate* tmpl = app.AddTestTemplate();
        COleTemplateServer server;
        server.ConnectTemplate(kTestClsid, tmpl, FALSE);
        ASSERT_TRUE(COleTemplateServer::RegisterAll());
        EXPECT_TRUE(server.IsRegistered());
        IDispatch* dispatch = nullptr;
        // UpdateRegistry has not run yet, so this call depends on the class object that
        // RegisterAll announced in this same process.
        HRESULT hr = ::CoCreateInstance(kTestClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                        reinterpret_cast<void**>(&dispatch));
        ASSERT_EQ(hr, S_OK);
        ASSERT_NE(dispatch, nullptr);
        // The template made its document and frame for the client.
        auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(dispatch, frame->GetActiveDocument()->GetIDispatch(FALSE));
        LPOLESTR name = const_cast<LPOLESTR>(L"Anything");
        DISPID id = 0;
        EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id),
                  DISP_E_UNKNOWNNAME);
        // Starts at 9 so that a zero afterwards proves the call wrote it.
        UINT count = 9;
        EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 0u);
        // The client keeps its reference past the document; the object stays usable.
        app.CloseMainFrame();
        EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
        dispatch->Release();

        // This writes to the real registry. The checks below read the entries back, and the three
        // deletions after them take the entries out again.
        ASSERT_TRUE(server.UpdateRegistry());
        CString clsid = QueryClassesRoot("MfcTest.Document\\CLSID");
        EXPECT_EQ(clsid, "{5E1B7C42-7A4D-4F0A-9C1E-3B2D6A8F0C11}");
        EXPECT_EQ(QueryClassesRoot("MfcTest.Document"), "Mfc Test Document");
        EXPECT_EQ(QueryClassesRoot("CLSID\\" + clsid + "\\ProgID"), "MfcTest.Document");
        CString server32 = QueryClassesRoot("CLSID\\" + clsid + "\\LocalServer32");
        EXPECT_EQ(server32.Left(1), "\"");
        EXPECT_NE(server32.Find("mfc_tests.exe"), -1) << (LPCSTR)server32;
        // Shell registration: the type's open command names this program and the file quoted.
        app.RegisterShellFileTypes();
        CString open = QueryClassesRoot("MfcTest.Document\\shell\\open\\command");
        EXPECT_EQ(open.Right(5), " \"%1\"") << (LPCSTR)open;
        EXPECT_EQ(QueryClassesRoot(".tst"), "MfcTest.Document");
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "MfcTest.Document");
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "CLSID\\" + clsid);
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, ".tst");
        COleTemplateServer::RevokeAll();
        EXPECT_FALSE(server.IsRegistered());
    }
    AfxOleTerm();
    EXPECT_FALSE(AfxOleIsInitialized());
}

TEST(OleCommandLine, EmbeddingAndAutomationSwitchesAreTakenOut) {
    DocApp app;
    // A writable array, because RunEmbedded changes the command line. It takes out the switch and
    // the blank after it, so what is left begins at the opening quote.
    char line[] = "/Embedding \"C:\\some file.tst\"";
    app.m_lpCmdLine = line;
    EXPECT_FALSE(app.RunAutomated());
    EXPECT_TRUE(app.RunEmbedded());
    EXPECT_STREQ(app.m_lpCmdLine, "\"C:\\some file.tst\"");
    EXPECT_EQ(app.GetCommandLineDocument(), "C:\\some file.tst") << "quotes round it go";
    EXPECT_FALSE(AfxOleGetUserCtrl());
    // RunEmbedded left this flag off. It does not belong to the app object, so it is set again for
    // the tests that follow.
    AfxOleSetUserCtrl(TRUE);
}

}  // namespace
