/*
 * Loads the style sheet and the icon from the compiled-in resources, registering them first so
 * that callers of either need no set-up call.
 */
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QString>

#include "app/Resources.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterResources()
{
    Q_INIT_RESOURCE(resources);
}

void InitResources()
{
    // The initialiser of a local static runs once, even with several threads, so later calls
    // register nothing.
    static const bool registered = (RegisterResources(), true);
    Q_UNUSED(registered);
}

QString TurquoiseGrayStyleSheet()
{
    InitResources();
    QFile file(QStringLiteral(":/style/TurquoiseGray.qss"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("The style sheet is missing from the resources; the window keeps the plain look.");
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QIcon ProgramIcon()
{
    InitResources();
    QIcon icon;
    const QDir folder(QStringLiteral(":/icons"));
    for (const QString& name : folder.entryList(QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
}
