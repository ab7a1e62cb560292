#pragma once

#include <QString>
#include <functional>

#include "controllers/TransacaoCorrecao.h"

class TCancelamento;
class TIBDatabase;
class TIBTransaction;

// What a correction or an undo wrote, or for a dry run would have written; the one count
// its journal, its caller and its user read.
struct TContagemExecucao {
    int Detalhes = 0;   // PRODUTODETALHE rows inserted (an undo: removed)
    int Produtos = 0;   // PRODUTO rows whose tax columns were written (an undo: written back)
    int Ignorados = 0;  // an undo: products left as they are because they changed since the run
};

// How a run ended, for its journal.
enum class TFimCorrecao { Confirmada, Desfeita, Simulada };

// The journal's part in a run's frame.
class IRegistroQuadro {
public:
    virtual ~IRegistroQuadro() = default;
    // The whole run held safely, just before the commit; raising rolls the run back instead.
    virtual void VaiConfirmar(const TContagemExecucao& Contagem) = 0;
    // Must not raise: the run's outcome is settled by then.
    virtual void Terminou(TFimCorrecao Fim, const QString& Mensagem, const TContagemExecucao& Contagem) noexcept = 0;
};

// What the user reads at each end of the run.
struct TTextosQuadro {
    QString Sucesso;
    QString Simulacao;
    QString Falha;      // followed directly by the error's own text
    QString Cancelada;  // stopped at the user's request
};

struct TResultadoQuadro {
    bool Concluida = false;  // committed, or for a dry run walked to the end and rolled back
    QString Mensagem;
    QString Detalhes;  // of a failure: the server's own text, when the message explains it
    TContagemExecucao Contagem;
};

// The bracket of a correction and of an undo: one transaction, started when the frame is
// made (an error there passes to the caller); the body; then, in this order, the journal
// told and synced, the commit, and the journal told the end. A dry run, a refusal and any
// error of the body or of the commit roll back instead; once Cancelamento was requested,
// an error is told as the run cancelled.
class TQuadroExecucao {
public:
    TQuadroExecucao(TIBTransaction& Transacao, bool Simulacao, const TTextosQuadro& Textos,
                    const TCancelamento* Cancelamento = nullptr);

    // Where the body counts what it writes.
    TContagemExecucao& Contagem() { return FContagem; }

    // Runs Corpo and ends the transaction. Corpo answers an empty text to go on, or why
    // the run is refused: it is then rolled back and the text is its message. Registro,
    // when given, is told as above; Corpo may start it, since it is read only after.
    TResultadoQuadro Executa(IRegistroQuadro* Registro, const std::function<QString()>& Corpo);

private:
    TTransacaoCorrecao FTransacao;
    const TIBDatabase& FBanco;  // for the words of a failure
    bool FSimulacao;
    TTextosQuadro FTextos;
    const TCancelamento* FCancelamento;
    TContagemExecucao FContagem;
};
