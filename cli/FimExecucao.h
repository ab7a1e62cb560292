#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class TArquivoRelatorio;
class TProgressoConsole;

// How a run or an undo that went through ended, as the command line tells it.
struct TFimExecucao {
    QStringList Contagens;  // a line each, for standard output
    int64_t Id = 0;         // its number in the journal; 0 when it was not journalled
    QString Mensagem;       // its outcome
    bool Simulacao = false;
    bool FimRegistrado = true;  // false: the journal could not record its end
};

// The counts and the journal's number on standard output, the outcome on standard error,
// then the report completed. The exit status: kRelatorioNaoEscrito when the report could
// not be written, or when what was written is left pendente in the journal; else kSucesso.
int TerminaExecucao(const TFimExecucao& Fim, TArquivoRelatorio* Relatorio, TProgressoConsole& Progresso);
