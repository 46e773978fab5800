/*
 * Holds the one global application object and hands it to the tests by reference.
 */
#include "platform/mfc/recording_app.h"

namespace {
RecordingApp g_app;
}

RecordingApp& TestApp() { return g_app; }
