/*
 * Joins a program name to the compile-time CD_VERSION, newline included.
 */
#include "runtime/Version.h"

QString ProgramVersion()
{
    return QStringLiteral(CD_VERSION);
}

QString VersionText(const QString& program)
{
    return program + QLatin1Char(' ') + ProgramVersion() + QLatin1Char('\n');
}
