/*
 * Takes the descriptor from Qt's xcb connection; without CD_XCB, an X11 interface or a connection,
 * the result is -1.
 */
#include "app/DisplayConnection.h"

#include <QGuiApplication>

#ifdef CD_XCB
#include <xcb/xcb.h>
#endif

int DisplayConnectionFd(const QGuiApplication& app)
{
#ifdef CD_XCB
    if (const auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* connection = x11->connection())
            return xcb_get_file_descriptor(connection);
#else
    Q_UNUSED(app);
#endif
    return -1;
}
