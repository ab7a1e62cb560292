#pragma once

#include <functional>

class IFileDialog;
class QApplication;
class TFPrincipal;

// The window program once its application object exists: format settings, Qt's own texts
// in the user's language, style, the capture of requests to end
// (runtime/TerminationCapture.h), the connection settings, the window with its message
// boxes and pump, the settings' warnings, then the event loop. Returns the program's exit
// status. shown, when given, runs once the window is shown (a test program drives the
// window from there).
int ExecutaPrograma(QApplication& app, IFileDialog& fileDialog,
                    const std::function<void(TFPrincipal&)>& shown = nullptr);
