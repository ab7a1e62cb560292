#pragma once

#include <QString>

// The account the tests and the benchmarks use on the local server: ISC_USER and
// ISC_PASSWORD when set, as Firebird's own tools take them, else SYSDBA and the password
// the Debian package wrote into /etc/firebird/3.0/SYSDBA.password.
QString ServerUser();
QString ServerPassword();
