#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct TCampoParametro;
class TStringList;

// A value the run would refuse, or would write although no rate can be: found before
// anything is opened, copied or written.
struct TProblemaValor {
    const TCampoParametro* Campo;
    QString Descricao;  // what is wrong, to follow the field's name: "\"1,,5\" não é um número ..."
};

// The values the run will read (those of the product row only when it is to be updated)
// read as the run reads them, in the window's order: a number or integer that does not
// convert, a rate or base outside 0 to 100, a margin below 0.
std::vector<TProblemaValor> ProblemasValores(const TStringList& MParams, bool pAtualizaProdutos);

// The window's sentence, by the field's caption: Base ICMS: "1,,5" não é um número ...
QString TextoProblema(const TProblemaValor& Problema);
// The command line's, by the key and the caption: BASEICMS (Base ICMS): "1,,5" não é ...
QString TextoProblemaChave(const TProblemaValor& Problema);

// The codes the run will write that are not in their official tables, one warning each,
// in the window's order.
QStringList AvisosCodigos(const TStringList& MParams, bool pAtualizaProdutos);
