#pragma once

#include <QString>

// The local server the tests and the benchmarks use: the Firebird series whose server
// Debian installed (the folder of /etc/firebird holding SYSDBA.password, "3.0" on Debian
// 12, "4.0" on Debian 13), the port that series' configuration gives it and its account:
// ISC_USER and ISC_PASSWORD when set, as Firebird's own tools take them, else SYSDBA and
// the password the Debian package wrote into that folder.
QString ServerSeries();
int ServerPort();
// Whether something listens on the port at an address of "localhost", as the client and
// Debian's server configuration (RemoteBindAddress = localhost) take it: 127.0.0.1, or
// ::1 first where the hosts file also names it (Debian 13).
bool LocalPortAnswers(int port);
QString ServerUser();
QString ServerPassword();
