#pragma once

class IDescricoesProdutos;
class QFileDevice;
class TDiario;
struct TExecucao;

// A journalled run's report, from the journal alone, line for line the one --report wrote
// as the run went: a correction's as TRelatorioCsv, an undo's as TRelatorioReversaoCsv.
// A run that wrote nothing (rolled back) kept no products: its report is the header.
// Descricoes: the products' descriptions, from the run's database (see
// FDescricoesDaExecucao); none, the column is empty.
void EscreveRelatorioDaExecucao(TDiario& Diario, const TExecucao& Execucao, QFileDevice& Saida,
                                IDescricoesProdutos* Descricoes);
