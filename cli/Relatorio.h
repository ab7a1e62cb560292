#pragma once

#include <QByteArray>
#include <vector>

struct TLinhaRelatorio;

// The report as CSV (UTF-8): a header, then one line per changed product with its code,
// whether its detail row was inserted (S/N), each of the seven columns before and after,
// and whether the run was a dry run (S/N). Fields are separated by ";", as spreadsheets
// expect where the comma is the decimal mark, which the values carry.
QByteArray FTextoRelatorio(const std::vector<TLinhaRelatorio>& Linhas, bool pSimulacao);
