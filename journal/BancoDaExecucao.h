#pragma once

#include <QString>

#include "runtime/ConnectionSettings.h"

class TIBDatabase;
struct TExecucao;

// How the journal's readers reach a journalled run's database: as the run did, by what
// the journal keeps (its file, its user name, its character set), with the password and
// lock wait of the connection settings. A user name given here overrides the run's.
struct TAcessoBancos {
    TConnectionSettings Configuracao;
    QString Usuario;
};

// Opens the run's database; raises EDatabaseError when it cannot be opened.
void AbreBancoDaExecucao(TIBDatabase& Db, const TExecucao& Execucao, const TAcessoBancos& Acesso);

// Whether two codes are the same as stored, CHAR padding aside.
bool MesmoCodigo(const QString& A, const QString& B);
