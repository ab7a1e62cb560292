#pragma once

#include <QList>
#include <QString>
#include <QTemporaryFile>

#include "runtime/PathChecks.h"

// A report's file. It is written under a temporary name beside its own, readable by its
// owner only whatever the umask (a report lists a store's products), and takes its name
// only once complete, replacing a file of that name; a run that fails leaves nothing. A
// symbolic link at that name is refused, and one put there meanwhile is replaced, never
// followed. The name "-" is standard output, which gets the report once it is complete.
class TArquivoRelatorio {
public:
    explicit TArquivoRelatorio(const QString& pCaminho);
    TArquivoRelatorio(const TArquivoRelatorio&) = delete;
    TArquivoRelatorio& operator=(const TArquivoRelatorio&) = delete;

    // False, with Erro(), when the report cannot be written there: also where it would
    // replace one of the protected files (see DestinoRecusado), checked again at Confirma.
    bool Abre(const QList<TProtectedFile>& Protegidos);
    // More protected files, known once the journal has been read (a run's database). False,
    // with Erro(), when the report's name is one of them.
    bool Protege(const QList<TProtectedFile>& Protegidos);
    QFileDevice& Saida() { return FTemporario; }
    // Gives the complete report its name. False, with Erro(), when it could not.
    bool Confirma();

    const QString& Caminho() const { return FCaminho; }
    bool NaSaidaPadrao() const;
    const QString& Erro() const { return FErro; }
    // The same words in the window and on the command line: after Abre or Protege refused,
    // and after Confirma failed.
    QString TextoNaoCriado() const;
    QString TextoNaoEscrito() const;

private:
    QString FCaminho;
    QTemporaryFile FTemporario;
    QString FErro;
    QList<TProtectedFile> FProtegidos;
};
