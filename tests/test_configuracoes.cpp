// The connection settings file and the number conventions chosen at start-up, shared by
// the window and the command line.

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "runtime/ConnectionSettings.h"
#include "runtime/FormatSettings.h"
#include "startup/Arranque.h"
#include "support/TestSupport.h"

namespace {

// Gives each test a temporary folder of its own and a settings path inside it. The sub folder is
// missing at first: Grava creates it, and the missing-file test relies on the load to create it
// instead.
class Configuracoes : public ::testing::Test {
protected:
    QString Caminho() const { return FPasta.path() + QStringLiteral("/sub/corrige-detalhes.ini"); }

    // Replaces the whole file, since WriteOnly truncates, and sets the permissions once the
    // content is closed. The permissions must keep owner write, because tests with a loop open the
    // same file again. A failed ASSERT leaves this helper only; the calling test goes on.
    void Grava(const QByteArray& conteudo, QFileDevice::Permissions permissoes)
    {
        QDir().mkpath(FPasta.path() + QStringLiteral("/sub"));
        QFile f(Caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        ASSERT_TRUE(f.setPermissions(permissoes));
    }

    // Deletes the folder and what the test wrote in it when the fixture is destroyed.
    QTemporaryDir FPasta;
};

const QFileDevice::Permissions kSoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

TEST_F(Configuracoes, PathIsTheSameForEveryProgramUnderTheUsersConfigFolder)
{
    // The variable belongs to the whole process, so its earlier value is kept here and set again
    // before the check.
    const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", FPasta.path().toUtf8());
    const QString caminho = SettingsFilePath();
    qputenv("XDG_CONFIG_HOME", antes);
    EXPECT_EQ(caminho, FPasta.path() + QStringLiteral("/corrige-detalhes/corrige-detalhes.ini"));
}

TEST_F(Configuracoes, MissingFileIsCreatedForItsOwnerOnlyWithTheDefaults)
{
    const TSettingsLoad lido = LoadConnectionSettings(Caminho(), QProcessEnvironment());

    EXPECT_TRUE(lido.Warnings.isEmpty());
    EXPECT_EQ(lido.Settings.UserName, QStringLiteral("SYSDBA"));
    EXPECT_EQ(SenhaLida(lido.Settings.Password), QString());
    EXPECT_EQ(lido.Settings.Charset, QStringLiteral("WIN1252"));
    ASSERT_TRUE(QFile::exists(Caminho()));
    // Qt also reports the rights of the current user in separate User bits. They are masked out,
    // so the comparison covers owner, group and other: a single group or other bit makes it fail.
    EXPECT_EQ(QFile::permissions(Caminho()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kSoDono);

    // The file it wrote reads back the same, without a warning.
    const TSettingsLoad relido = LoadConnectionSettings(Caminho(), QProcessEnvironment());
    EXPECT_TRUE(relido.Warnings.isEmpty());
    EXPECT_EQ(relido.Settings.UserName, QStringLiteral("SYSDBA"));
    EXPECT_EQ(relido.Settings.Charset, QStringLiteral("WIN1252"));
    EXPECT_EQ(relido.Settings.LockTimeout, 20);
}

// One file, the two environment variables laid over it, and the three values the load must give.
struct TCasoLeitura {
    const char* Nome;
    const char* Arquivo;
    // Null and "" are different cases: null leaves the variable out of the environment, "" puts it
    // there empty.
    const char* IscUser;  // nullptr: not set
    const char* IscPassword;
    const char* Usuario;
    const char* Senha;
    const char* Charset;
};

// The semicolon is part of the password. A reader that took it for the start of a comment would
// return s3gr and fail.
const char* const kArquivoCompleto = "[Conexao]\nUsuario=LOJA\nSenha=s3gr;edo\nCharSet=UTF8\n";

// Each value is settled separately: in EmptyFile the environment gives the password x while the
// user stays SYSDBA. An empty value, in the file or in the environment, counts as not given. The
// blank-lines row also writes section and keys in other letter cases, which must still be
// recognised as the same names.
const TCasoLeitura kLeituras[] = {
    {"FileValues", kArquivoCompleto, nullptr, nullptr, "LOJA", "s3gr;edo", "UTF8"},
    {"EnvironmentWins", kArquivoCompleto, "ADMIN", "outra", "ADMIN", "outra", "UTF8"},
    {"EmptyEnvironmentIgnored", kArquivoCompleto, "", "", "LOJA", "s3gr;edo", "UTF8"},
    {"BlankLinesMeanDefaults", "[conexao]\nusuario=\nSENHA=\ncharset=\n", nullptr, nullptr, "SYSDBA", "", "WIN1252"},
    {"OtherSectionIgnored", "[Outra]\nUsuario=X\nSenha=y\n", nullptr, nullptr, "SYSDBA", "", "WIN1252"},
    {"EmptyFile", "", nullptr, "x", "SYSDBA", "x", "WIN1252"},
};

// Configuracoes is a plain fixture, so the parameter comes in through WithParamInterface and the
// file helpers stay shared with the TEST_F tests.
class Leitura : public Configuracoes, public ::testing::WithParamInterface<TCasoLeitura> {};

TEST_P(Leitura, ValuesComeFromFileThenEnvironment)
{
    const TCasoLeitura& caso = GetParam();
    Grava(caso.Arquivo, kSoDono);
    QProcessEnvironment ambiente;
    if (caso.IscUser)
        ambiente.insert(QStringLiteral("ISC_USER"), QString::fromUtf8(caso.IscUser));
    if (caso.IscPassword)
        ambiente.insert(QStringLiteral("ISC_PASSWORD"), QString::fromUtf8(caso.IscPassword));

    const TSettingsLoad lido = LoadConnectionSettings(Caminho(), ambiente);

    EXPECT_TRUE(lido.Warnings.isEmpty());
    EXPECT_EQ(lido.Settings.UserName, QString::fromUtf8(caso.Usuario));
    EXPECT_EQ(SenhaLida(lido.Settings.Password), QString::fromUtf8(caso.Senha));
    EXPECT_EQ(lido.Settings.Charset, QString::fromUtf8(caso.Charset));
}

INSTANTIATE_TEST_SUITE_P(Casos, Leitura, ::testing::ValuesIn(kLeituras),
                         [](const ::testing::TestParamInfo<TCasoLeitura>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs the names to be unique, so a new row's Nome must keep to
                             // that.
                             return std::string(info.param.Nome);
                         });

TEST_F(Configuracoes, FileReadableByOthersIsUsedButWarnedAbout)
{
    // One extra bit at a time: read access for the group alone, or for others alone, must be
    // enough for exactly one warning.
    for (const auto permissoes : {kSoDono | QFileDevice::ReadGroup, kSoDono | QFileDevice::ReadOther}) {
        Grava(kArquivoCompleto, permissoes);
        const TSettingsLoad lido = LoadConnectionSettings(Caminho(), QProcessEnvironment());
        // ASSERT and not EXPECT, because the next lines index Warnings[0].
        ASSERT_EQ(lido.Warnings.size(), 1);
        EXPECT_TRUE(lido.Warnings[0].contains(QDir::toNativeSeparators(Caminho())));
        // The warning may name the file but not give away the password; looking for its first four
        // letters also catches a shortened one.
        EXPECT_FALSE(lido.Warnings[0].contains(QStringLiteral("s3gr")));
        EXPECT_EQ(SenhaLida(lido.Settings.Password), QStringLiteral("s3gr;edo"));
    }
}

TEST_F(Configuracoes, LockWaitIsSecondsZeroOrMoreAndOtherwiseTheDefaultWithAWarning)
{
    // Zero is a valid wait and must not be mistaken for a missing value. A missing or blank value
    // gives 20 silently, while -1 and text that is no number give 20 with a warning.
    const struct {
        const char* Linha;
        int Segundos;
        bool Aviso;
    } casos[] = {
        {"", 20, false},
        {"EsperaBloqueio=5\n", 5, false},
        {"esperabloqueio = 0\n", 0, false},
        {"EsperaBloqueio=\n", 20, false},
        {"EsperaBloqueio=-1\n", 20, true},
        {"EsperaBloqueio=meia hora\n", 20, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Linha);
        // The case's line has to follow the section header, or the key would belong to no section.
        Grava(QByteArray("[Conexao]\n") + caso.Linha, kSoDono);
        const TSettingsLoad lido = LoadConnectionSettings(Caminho(), QProcessEnvironment());
        EXPECT_EQ(lido.Settings.LockTimeout, caso.Segundos);
        ASSERT_EQ(lido.Warnings.size(), caso.Aviso ? 1 : 0);
        if (caso.Aviso) {
            EXPECT_TRUE(lido.Warnings[0].contains(QStringLiteral("EsperaBloqueio"))) << lido.Warnings[0];
        }
    }
}

// What both programs read at start-up: the two sections of the user's settings file, and
// every warning about them, the connection's first.
TEST_F(Configuracoes, StartUpReadsBothSectionsAndWarnsOfEachTheConnectionsFirst)
{
    const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", FPasta.path().toUtf8());
    const QString pasta = FPasta.path() + QStringLiteral("/corrige-detalhes");
    QDir().mkpath(pasta);
    QFile f(pasta + QStringLiteral("/corrige-detalhes.ini"));
    // The journal's section stands first in the file, so finding the connection's warning first
    // proves that the order does not come from the file. Owner-only permissions keep a third
    // warning from joining the two expected. The outcome is held in a variable, because an ASSERT
    // here would return before the environment variable is set again.
    const bool gravado = f.open(QIODevice::WriteOnly)
                         && f.write("[Diario]\nDiario=talvez\nJournalDir=diarios\n[Conexao]\nEsperaBloqueio=-1\n") > 0
                         && f.setPermissions(kSoDono);
    f.close();

    const TConfiguracoes lidas = LeConfiguracoes();
    qputenv("XDG_CONFIG_HOME", antes);

    ASSERT_TRUE(gravado);
    EXPECT_EQ(lidas.Conexao.LockTimeout, 20);
    // A value that is neither yes nor no leaves the journal on, with a warning.
    EXPECT_TRUE(lidas.Diario.Ativo);
    // A relative folder is resolved against the folder of the settings file, not the working
    // directory.
    EXPECT_EQ(lidas.Diario.Pasta, pasta + QStringLiteral("/diarios"));
    ASSERT_EQ(lidas.Avisos.size(), 2) << lidas.Avisos.join('\n').toStdString();
    EXPECT_TRUE(lidas.Avisos[0].contains(QStringLiteral("EsperaBloqueio"))) << lidas.Avisos[0].toStdString();
    EXPECT_TRUE(lidas.Avisos[1].contains(QStringLiteral("Diario=talvez"))) << lidas.Avisos[1].toStdString();
}

// The window's kind of safety copy, [Copia] TipoCopia: the physical copy unless "gbak" is
// asked for; a value that is neither is warned of, and the physical copy taken.
TEST_F(Configuracoes, TheKindOfCopyIsNbackupUnlessGbakIsAsked)
{
    // GBAK in capitals is accepted, so letter case does not count. The misspelt gbk gives the same
    // copy as no setting at all, and only the warning tells the two apart.
    const struct {
        const char* Linhas;
        TTipoCopia Tipo;
        bool Aviso;
    } casos[] = {
        {"", TTipoCopia::Rapida, false},
        {"[Copia]\nTipoCopia=nbackup\n", TTipoCopia::Rapida, false},
        {"[Copia]\nTipoCopia=GBAK\n", TTipoCopia::Portatil, false},
        {"[Copia]\nTipoCopia=gbk\n", TTipoCopia::Rapida, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Linhas);
        Grava(QByteArray("[Conexao]\nSenha=x\n") + caso.Linhas, kSoDono);
        const TConfiguracoes lidas = LeConfiguracoes(Caminho());
        EXPECT_EQ(lidas.Copia, caso.Tipo);
        // Looks for the one warning by its text, so a warning about another setting would not
        // change the result.
        const bool avisou = std::any_of(lidas.Avisos.begin(), lidas.Avisos.end(),
                                        [](const QString& a) { return a.contains(QStringLiteral("TipoCopia=gbk")); });
        EXPECT_EQ(avisou, caso.Aviso) << lidas.Avisos.join('\n').toStdString();
    }
}

TEST(FormatoInicial, CommaLocaleKeptOtherwiseBrazilian)
{
    // A decimal comma is enough to keep the conventions given: the date separator stays a point
    // and is not turned into the Brazilian slash.
    TFormatSettings virgula;
    virgula.DecimalSeparator = QLatin1Char(',');
    virgula.DateSeparator = QLatin1Char('.');
    virgula.ShortDatePattern = QStringLiteral("dd/mm/yyyy");
    const TFormatSettings mantido = StartupFormatSettings(virgula);
    EXPECT_EQ(mantido.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(mantido.DateSeparator, QLatin1Char('.'));

    // With a decimal point the whole set gives way, not only the decimal mark: the dash between
    // date parts becomes a slash and the date pattern is the Brazilian one.
    TFormatSettings ponto;
    ponto.DecimalSeparator = QLatin1Char('.');
    ponto.DateSeparator = QLatin1Char('-');
    const TFormatSettings brasileiro = StartupFormatSettings(ponto);
    EXPECT_EQ(brasileiro.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(brasileiro.DateSeparator, QLatin1Char('/'));
    EXPECT_EQ(brasileiro.ShortDatePattern, BrazilianFormatSettings().ShortDatePattern);
}

// Qt's texts follow the conventions the tool runs with: the running locale's language where
// its decimal mark is the comma, Brazilian Portuguese where the tool gives way to the
// Brazilian conventions.
TEST(IdiomaInicial, LocalesLanguageWhereItsConventionsHoldOtherwiseBrazilianPortuguese)
{
    // The decimal mark decides, not the language: en_US and ja_JP use a point and give pt_BR,
    // while pt_PT, de_DE and es_ES use a comma and keep their own language.
    const struct {
        const char* Localidade;
        const char* Idioma;
    } casos[] = {
        {"C", "pt_BR"},     {"en_US", "pt_BR"}, {"en_GB", "pt_BR"}, {"ja_JP", "pt_BR"},
        {"pt_BR", "pt_BR"}, {"pt_PT", "pt_PT"}, {"de_DE", "de_DE"}, {"es_ES", "es_ES"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(StartupLanguage(QLocale(QLatin1String(caso.Localidade))).name(), QLatin1String(caso.Idioma))
            << caso.Localidade;
}

}  // namespace
