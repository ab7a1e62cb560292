#pragma once

#include <QString>
#include <QStringList>

class QIODevice;
struct TFieldValue;

// The reports' CSV: fields separated by ";", as spreadsheets expect where the comma is the
// decimal mark, quoted only when they hold a separator, a quote or a line break; UTF-8.
// A text that a spreadsheet would run as a formula (starting with =, +, -, @, a tab or a
// carriage return) gets a single quote in front, the usual guard; a number the report
// writes from a numeric column stays a number, its minus sign and all.
QString CampoCsv(const QString& Valor);
QString CampoCsv(const TFieldValue& Valor);
QString SimNao(bool Valor);
void EscreveLinhaCsv(QIODevice& Saida, const QStringList& Campos);
