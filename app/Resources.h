#pragma once

#include <QIcon>
#include <QString>

// Registers the pictures and the style compiled into the window library. A static
// library's resources are not registered by themselves; safe to call more than once.
void InitResources();

// The "Turquoise Gray" look: the style sheet carried in the resources.
QString TurquoiseGrayStyleSheet();

// The program's icon in every size drawn for it, the same pictures the menu entry shows.
QIcon ProgramIcon();
