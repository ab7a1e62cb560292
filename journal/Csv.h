#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// The reports' CSV: fields separated by ";", as spreadsheets expect where the comma is the
// decimal mark, quoted only when they hold a separator, a quote or a line break; UTF-8.
QString CampoCsv(const QString& Valor);
QString SimNao(bool Valor);
void EscreveLinhaCsv(QIODevice& Saida, const QStringList& Campos);
