#pragma once

#include <QString>

#include "support/Senhas.h"

// The local server the tests and the benchmarks use: the Firebird series whose server
// Debian installed (the folder of /etc/firebird holding SYSDBA.password, "3.0" on Debian
// 12, "4.0" on Debian 13), the port that series' configuration gives it and its account:
// ISC_USER and ISC_PASSWORD when set, as Firebird's own tools take them, else SYSDBA and
// the password the Debian package wrote into that folder.
// Another server may stand in for it (scripts/test-other-servers.sh): CD_SERVER_SERIES
// names its series, CD_SERVER_PORT its port and CD_SERVER_PASSWORD its SYSDBA's password.
QString ServerSeries();
int ServerPort();
// The series Debian installed, whose files make a private server (support/PrivateServer.h).
QString InstalledSeries();
// Whether another server stands in for Debian's: its databases are then made by it, in
// its own on-disk structure (a Firebird 2.5 server reads no file of a newer engine).
bool OtherServer();
// The server part of a connection string to it: "localhost", or "localhost/PORT" for another.
QString ServerHost();
// Whether something listens on the port at an address of "localhost", as the client and
// Debian's server configuration (RemoteBindAddress = localhost) take it: 127.0.0.1, or
// ::1 first where the hosts file also names it (Debian 13).
bool LocalPortAnswers(int port);
QString ServerUser();
QString ServerPassword();
