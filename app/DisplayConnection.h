#pragma once

class QGuiApplication;

// The file descriptor of the window's connection to its X display, or -1 when the window
// is not shown through X (offscreen, Wayland, Windows). Qt notices a broken connection
// only when the main thread next handles its events, which a database call may hold off
// for long; watched from another thread, the loss is noticed at once.
int DisplayConnectionFd(const QGuiApplication& app);
