#pragma once

#include <QString>
#include <QTemporaryFile>

// A report's file. It is written under a temporary name beside its own, readable by its
// owner only whatever the umask (a report lists a store's products), and takes its name
// only once complete, replacing a file of that name; a run that fails leaves nothing. A
// symbolic link at that name is refused, and one put there meanwhile is replaced, never
// followed.
class TArquivoRelatorio {
public:
    explicit TArquivoRelatorio(const QString& pCaminho);
    TArquivoRelatorio(const TArquivoRelatorio&) = delete;
    TArquivoRelatorio& operator=(const TArquivoRelatorio&) = delete;

    // False, with Erro(), when the report cannot be written there.
    bool Abre();
    QFileDevice& Saida() { return FTemporario; }
    // Gives the complete report its name. False, with Erro(), when it could not.
    bool Confirma();

    const QString& Caminho() const { return FCaminho; }
    const QString& Erro() const { return FErro; }

private:
    QString FCaminho;
    QTemporaryFile FTemporario;
    QString FErro;
};
