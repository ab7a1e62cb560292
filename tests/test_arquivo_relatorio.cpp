// Where a report may be written, asked of the journal's layer itself, without a program
// around it: what it refuses and why, and that it asks again at the moment it gives the
// report its name.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "journal/Sqlite.h"
#include "reports/ArquivoRelatorio.h"
#include "reports/ArquivosProtegidos.h"

namespace {

QByteArray Conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("unreadable");
}

void Grava(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    ASSERT_EQ(arquivo.write(conteudo), conteudo.size());
}

struct TDestino {
    const char* Nome;
    const char* Caminho;  // in the test's folder; "%LOOP" is a link to itself there
    const char* Recusa;   // the start of the reason; empty: accepted
};

const TDestino kDestinos[] = {
    {"NewName", "novo.csv", ""},
    {"EarlierReport", "antigo.csv", ""},
    {"LinkToItself", "%LOOP", "o caminho passa por links simbólicos que levam um ao outro sem fim"},
    {"SqliteFile", "outro.sqlite", "é um banco de dados SQLite"},
    {"Folder", "pasta", "é uma pasta"},
    {"Fifo", "canal", "não é um arquivo comum"},
    {"LinkToAFile", "ligado.csv", "é um link simbólico"},
};

class DestinoRelatorio : public ::testing::TestWithParam<TDestino> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FPasta.isValid());
        Grava(Caminho("antigo.csv"), "CODPROD;\n");
        TBancoSqlite(Caminho("outro.sqlite")).Executa("CREATE TABLE T (A INTEGER)");
        ASSERT_TRUE(QDir().mkdir(Caminho("pasta")));
        ASSERT_EQ(mkfifo(QFile::encodeName(Caminho("canal")).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(Caminho("antigo.csv"), Caminho("ligado.csv")));
        ASSERT_TRUE(QFile::link(Caminho("laco"), Caminho("laco")));
    }

    QString Caminho(const QString& nome) const
    {
        return nome == QLatin1String("%LOOP") ? FPasta.filePath("laco") : FPasta.filePath(nome);
    }

    QTemporaryDir FPasta;
};

TEST_P(DestinoRelatorio, IsRefusedForWhatItIsOrAccepted)
{
    const TDestino& caso = GetParam();
    const QString caminho = Caminho(QString::fromUtf8(caso.Caminho));

    const QString recusa = DestinoRecusado(caminho, {});

    if (*caso.Recusa)
        EXPECT_TRUE(recusa.startsWith(QString::fromUtf8(caso.Recusa))) << recusa.toStdString();
    else
        EXPECT_EQ(recusa, QString());
    TArquivoRelatorio relatorio(caminho);
    EXPECT_EQ(relatorio.Abre({}), !*caso.Recusa) << relatorio.Erro().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, DestinoRelatorio, ::testing::ValuesIn(kDestinos),
                         [](const ::testing::TestParamInfo<TDestino>& info) { return info.param.Nome; });

// What takes the report's name while it is written (a link, a folder) is found when the
// report is to take its name, and left as it is.
TEST(ArquivoRelatorio, WhatTookItsNameMeanwhileIsLeftAsItWas)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = pasta.filePath("alvo.txt");
    Grava(alvo, "de outro programa\n");
    const QString caminho = pasta.filePath("relatorio.csv");
    TArquivoRelatorio relatorio(caminho);
    ASSERT_TRUE(relatorio.Abre({})) << relatorio.Erro().toStdString();
    relatorio.Saida().write("CODPROD;\n");
    ASSERT_TRUE(QFile::link(alvo, caminho));

    EXPECT_FALSE(relatorio.Confirma());

    EXPECT_TRUE(relatorio.Erro().startsWith(QString::fromUtf8("é um link simbólico")))
        << relatorio.Erro().toStdString();
    EXPECT_TRUE(QFileInfo(caminho).isSymLink());
    EXPECT_EQ(Conteudo(alvo), "de outro programa\n");
}

// A file protected once the journal is read, named as the report is named, is refused
// then and at the report's end, and stays as it was.
TEST(ArquivoRelatorio, AFileProtectedLaterUnderTheReportsOwnNameIsRefused)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString banco = pasta.filePath("LOJA.FB");
    Grava(banco, "não se lê como banco");
    TArquivoRelatorio relatorio(banco);
    ASSERT_TRUE(relatorio.Abre({})) << relatorio.Erro().toStdString();
    relatorio.Saida().write("CODPROD;\n");

    EXPECT_FALSE(relatorio.Protege({BancoProtegido(banco)}));
    EXPECT_EQ(relatorio.Erro(), QString::fromUtf8("é o banco de dados %1, que o relatório substituiria").arg(banco));
    EXPECT_FALSE(relatorio.Confirma());

    EXPECT_EQ(Conteudo(banco), "não se lê como banco");
}

// An earlier file the user may not change is said at once, before any work: it would be
// replaced only at the end.
TEST(ArquivoRelatorio, AnExistingFileTheUserMayNotChangeIsRefusedAtOnce)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath("antigo.csv");
    Grava(caminho, "CODPROD;\n");
    ASSERT_TRUE(
        QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The superuser may change any file: the refusal is seen as another user, who may
    // reach the folder.
    const bool superusuario = ::geteuid() == 0;
    if (superusuario) {
        ASSERT_TRUE(QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                            | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                            | QFileDevice::ExeOther));
        ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
    }
    TArquivoRelatorio relatorio(caminho);
    const bool aberto = relatorio.Abre({});
    if (superusuario)
        ASSERT_EQ(::setresuid(0, 0, 0), 0);

    EXPECT_FALSE(aberto);
    EXPECT_EQ(relatorio.Erro(), QString::fromUtf8("o arquivo existente não pode ser alterado"));
    EXPECT_EQ(Conteudo(caminho), "CODPROD;\n");
}

}  // namespace
