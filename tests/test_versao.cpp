// Both programs tell their version, the one the build was given, without a display.

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

struct TPrograma {
    // Used as the test name suffix, so it must be unique and hold no hyphen, which Nome does.
    const char* Caso;
    const char* Nome;
    const char* Executavel;
};

const TPrograma kProgramas[] = {
    {"Janela", "corrige-detalhes", WINDOW_EXECUTABLE},
    {"LinhaDeComando", "corrige-detalhes-cli", CLI_EXECUTABLE},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TPrograma.
void PrintTo(const TPrograma& programa, std::ostream* os)
{
    *os << programa.Nome;
}

class Versao : public ::testing::TestWithParam<TPrograma> {};

TEST_P(Versao, AnswersWithoutADisplay)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, or an inherited value such as "offscreen" could hide a need for a
    // display.
    for (const char* nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ambiente.remove(QLatin1String(nome));
    QProcess programa;
    programa.setProcessEnvironment(ambiente);
    programa.start(QLatin1String(GetParam().Executavel), {QStringLiteral("--version")});
    // False on a failed start as well as after 30 seconds; stopping here keeps the checks below
    // off an unfinished process.
    ASSERT_TRUE(programa.waitForFinished(30000));

    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
    // CD_VERSION must be a string literal to join its neighbours: "1.2.0" gives "corrige-detalhes
    // 1.2.0\n" for the first entry.
    EXPECT_EQ(QString::fromUtf8(programa.readAllStandardOutput()),
              QLatin1String(GetParam().Nome) + QStringLiteral(" " CD_VERSION "\n"));
    EXPECT_EQ(QString::fromUtf8(programa.readAllStandardError()), QString());
}

INSTANTIATE_TEST_SUITE_P(Programas, Versao, ::testing::ValuesIn(kProgramas),
                         [](const ::testing::TestParamInfo<TPrograma>& info) { return info.param.Caso; });

}  // namespace
