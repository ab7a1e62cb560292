#pragma once

#include <QString>
#include <QStringList>

#include "runtime/StringList.h"

// What the window remembers between starts, in the settings file (never the password,
// which only the technician writes there): the twenty values as typed ([Valores], by key),
// the product box ([Janela] AtualizaProdutos; the backup box is [Janela] CopiaSeguranca),
// the folder of the last value set ([Janela] PastaValores) and the databases opened last
// ([Recentes] Banco1 the newest, up to kBancosRecentes).
class TMemoriaJanela {
public:
    static constexpr int kBancosRecentes = 8;

    // Arquivo: the settings file; empty, nothing is read or kept.
    explicit TMemoriaJanela(const QString& Arquivo = QString()) : FArquivo(Arquivo) {}

    bool Ativa() const { return !FArquivo.isEmpty(); }

    // The values as last typed; one a field could not hold (the file edited by hand) is
    // left out, as an empty field.
    TStringList Valores() const;
    void LembraValor(const QString& Chave, const QString& Valor) const;

    // A box's state as last left; Padrao when never kept.
    bool Caixa(const char* Chave, bool Padrao) const;
    void LembraCaixa(const char* Chave, bool Marcada) const;

    QString PastaValores() const;
    void LembraPastaValores(const QString& Pasta) const;

    QStringList BancosRecentes() const;
    // The database goes first; a name already there moves up, the oldest past the bound goes.
    void LembraBanco(const QString& Banco) const;

private:
    QString FArquivo;
};

// Where the open dialog starts: the folder of the newest recent database on this machine
// that is still there; else, run from a build, the folder of the sample database made
// beside the program (EXEMPLO.FB); else the user's home.
QString PastaInicialDoDialogo(const QStringList& Recentes, const QString& PastaDoPrograma);

// Where a file the technician keeps (a report, a value set) is proposed: the documents
// folder when there is one, else the home folder, which always is.
QString PastaDocumentos();
