/*
 * Opens a journalled run's database with the user name and character set kept for that run, the
 * rest coming from the caller's settings, and compares codes without their trailing blanks.
 */
#include "journal/BancoDaExecucao.h"

#include "db/ApplySettings.h"
#include "db/IBDatabase.h"
#include "journal/Diario.h"

namespace {

QString SemBrancosFinais(const QString& texto)
{
    // Only the space character is cut, and only at the end: "AB  " gives "AB", " AB" stays whole,
    // and a text of blanks alone gives an empty one.
    int fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return texto.left(fim);
}

}  // namespace

void AbreBancoDaExecucao(TIBDatabase& Db, const TExecucao& Execucao, const TAcessoBancos& Acesso)
{
    TConnectionSettings configuracao = Acesso.Configuracao;
    if (!Acesso.Usuario.isEmpty())
        configuracao.UserName = Acesso.Usuario;
    else if (!Execucao.Usuario.isEmpty())
        configuracao.UserName = Execucao.Usuario;
    // The codes and texts the run kept read the same only in the run's own character set.
    if (!Execucao.Conjunto.isEmpty())
        configuracao.Charset = Execucao.Conjunto;
    Db.SetDatabaseName(Execucao.Conexao);
    ApplyConnectionSettings(Db, configuracao);
    Db.Open();
}

bool MesmoCodigo(const QString& A, const QString& B)
{
    return SemBrancosFinais(A) == SemBrancosFinais(B);
}
