#pragma once

#include <QString>

// The tool's version, set in one place: the project() line of CMakeLists.txt.
QString ProgramVersion();

// What "--version" prints: the program's name and the version, as GNU tools answer.
QString VersionText(const QString& program);
