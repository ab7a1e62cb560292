#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A statement text with its named parameters (:NAME) turned into "?" markers, and the
// name each marker stands for, in order. Names are upper-cased (they match without
// regard to case); a name may occur several times. Nothing inside quotes or comments
// is a parameter.
struct TScannedSql {
    QString Sql;
    QStringList Markers;
};

TScannedSql ScanParams(const QString& sql);

// For statements whose text has its own ":NAME" references (a block's variables): the
// text is left as it is and each "?" outside quotes and comments becomes a parameter
// named by its position, "1", "2", ...
TScannedSql ScanPositionalParams(const QString& sql);
