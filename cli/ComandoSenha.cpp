#include "cli/ComandoSenha.h"

#include <QProcessEnvironment>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/Console.h"
#include "cli/Opcoes.h"
#include "cli/Saida.h"
#include "keyring/Keyring.h"
#include "runtime/ConnectionSettings.h"

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Echo off on a terminal for as long as it lives.
class TSemEco {
public:
    TSemEco()
    {
#ifdef Q_OS_UNIX
        FTerminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &FAntes) == 0;
        if (FTerminal) {
            termios semEco = FAntes;
            semEco.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
        }
#endif
    }
    ~TSemEco()
    {
#ifdef Q_OS_UNIX
        if (FTerminal) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &FAntes);
            // The Enter typed was not echoed either.
            std::fputc('\n', stderr);
        }
#endif
    }
    TSemEco(const TSemEco&) = delete;
    TSemEco& operator=(const TSemEco&) = delete;
    bool Terminal() const { return FTerminal; }

private:
    bool FTerminal = false;
#ifdef Q_OS_UNIX
    termios FAntes{};
#endif
};

// One line of standard input, without its line end.
std::string LeLinha()
{
    std::string linha;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        linha += char(c);
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();
    return linha;
}

void Apaga(std::string& texto)
{
    volatile char* p = texto.data();
    for (size_t i = 0; i < texto.size(); ++i)
        p[i] = 0;
    texto.clear();
}

}  // namespace

int FGuardaSenha(const TOpcoes& Opcoes)
{
    QString usuario = Opcoes.Usuario;
    if (usuario.isEmpty())
        usuario = LoadConnectionSettings(SettingsFilePath(), QProcessEnvironment::systemEnvironment()).Settings.UserName;

    std::string digitada;
    {
        const TSemEco semEco;
        if (semEco.Terminal()) {
            std::fputs(QStringLiteral("Senha do usuário %1: ").arg(usuario).toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
        }
        digitada = LeLinha();
    }
    if (digitada.empty()) {
        Escreve(stderr, QStringLiteral("Nenhuma senha foi digitada: nada foi guardado."));
        return kUso;
    }
    QString senha = QString::fromLocal8Bit(digitada.data(), qsizetype(digitada.size()));
    Apaga(digitada);
    const TKeyringAnswer guardada = StoreKeyringPassword(usuario, senha);
    senha.fill(QChar(0));
    if (guardada.Outcome == TKeyringOutcome::Done) {
        Escreve(stderr, QStringLiteral("A senha do usuário %1 foi guardada no chaveiro do sistema.").arg(usuario));
        return kSucesso;
    }
    Escreve(stderr, QStringLiteral("A senha não foi guardada: %1. Sem chaveiro, a senha pode vir de ISC_PASSWORD ou "
                                   "de Senha no arquivo de configurações %2 (legível só por você).")
                        .arg(guardada.Outcome == TKeyringOutcome::Unavailable
                                 ? QStringLiteral("não há chaveiro do sistema nesta sessão (%1)").arg(guardada.Error)
                                 : QStringLiteral("o chaveiro do sistema recusou (%1)").arg(guardada.Error),
                             SettingsFilePath()));
    return kFalhou;
}
