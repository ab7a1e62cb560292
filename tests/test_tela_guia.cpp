// The guide's table of the twenty fields tells the truth about the window: each row's
// label is the field's, its key is the one the field's value goes under, the characters
// and length are what the field takes, and a run writes the value where the row says.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controllers/CamposParametros.h"
#include "db/FailureMessages.h"
#include "db/IBQuery.h"
#include "runtime/FormatSettings.h"
#include "runtime/StringList.h"
#include "support/TelaSupport.h"

namespace {

// One row of the table: | campo | chave | o que é | grava em | aceita | até |
struct TLinhaGuia {
    QString Campo;
    QString Chave;
    QString Tabela;
    QString Coluna;
    QString Aceita;
    int Ate = 0;
};

std::vector<TLinhaGuia> LinhasDosCampos()
{
    QFile guia(QStringLiteral(GUIDE_FILE));
    if (!guia.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << GUIDE_FILE;
        return {};
    }
    std::vector<TLinhaGuia> linhas;
    for (const QString& linha : QString::fromUtf8(guia.readAll()).split(QLatin1Char('\n'))) {
        const QStringList celulas = linha.split(QLatin1Char('|'));
        // The row of a field names its column as `TABLE.COLUMN` in the fifth cell.
        if (celulas.size() != 8 || !celulas[4].trimmed().startsWith(QLatin1String("`PRODUTO")))
            continue;
        const auto semCrases = [](const QString& c) { return c.trimmed().remove(QLatin1Char('`')); };
        const QString destino = semCrases(celulas[4]);
        linhas.push_back({celulas[1].trimmed(), semCrases(celulas[2]), destino.section(QLatin1Char('.'), 0, 0),
                          destino.section(QLatin1Char('.'), 1), celulas[5].trimmed(), celulas[6].trimmed().toInt()});
    }
    return linhas;
}

QString Aceita(TCaracteresCampo caracteres)
{
    switch (caracteres) {
    case TCaracteresCampo::Digitos:
        return QStringLiteral("dígitos");
    case TCaracteresCampo::DigitosVirgula:
        return QStringLiteral("dígitos e vírgula");
    case TCaracteresCampo::SimNao:
        return QStringLiteral("S ou N");
    }
    return QString();
}

// A value the field takes and no other row's field gets.
QString ValorDistinto(TCaracteresCampo caracteres, int linha)
{
    switch (caracteres) {
    case TCaracteresCampo::Digitos:
        return QString::number(10 + linha);
    case TCaracteresCampo::DigitosVirgula:
        return QStringLiteral("%1,5").arg(10 + linha);
    case TCaracteresCampo::SimNao:
        return QStringLiteral("S");
    }
    return QString();
}

QLineEdit* CampoDoRotulo(TFPrincipal& tela, const QString& rotulo)
{
    for (QLabel* label : tela.findChildren<QLabel*>())
        if (label->text() == rotulo)
            return qobject_cast<QLineEdit*>(label->buddy());
    return nullptr;
}

class Guia : public TTelaTest {
protected:
    Guia() { FormatSettings() = BrazilianFormatSettings(); }
    TFormatSettingsGuard formato;
};

TEST_F(Guia, TheTableOfTheFieldsIsTheWindows)
{
    const std::vector<TLinhaGuia> linhas = LinhasDosCampos();
    ASSERT_EQ(linhas.size(), CamposParametros().size());
    TTestDatabase banco;
    banco.SeedProducts({QStringLiteral("000001")});
    dialogo.Answers.push_back(banco.FilePath());
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);

    std::vector<QString> digitados;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const TLinhaGuia& l = linhas[i];
        SCOPED_TRACE(l.Chave.toStdString());
        const TCampoParametro& campo = CampoParametro(l.Chave);
        EXPECT_EQ(QLatin1String(campo.Chave), l.Chave);
        EXPECT_EQ(l.Aceita, Aceita(campo.Caracteres));
        QLineEdit* editor = CampoDoRotulo(tela, l.Campo);
        ASSERT_NE(editor, nullptr) << "no field labelled " << l.Campo;
        EXPECT_EQ(l.Ate, editor->maxLength());
        digitados.push_back(ValorDistinto(campo.Caracteres, int(i)));
        QTest::keyClicks(editor, digitados.back());
        TStringList parametros;
        tela.pCarregaParametros(parametros);
        EXPECT_EQ(parametros.Values(l.Chave), digitados.back());
    }

    Controle<QCheckBox>(tela, "chkAtualizaProdutos")->setChecked(true);
    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    ASSERT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), QStringLiteral("Correção concluída com sucesso!"));

    for (size_t i = 0; i < linhas.size(); ++i) {
        const TLinhaGuia& l = linhas[i];
        SCOPED_TRACE(l.Chave.toStdString());
        auto db = banco.Connect();
        TIBQuery q(db.get());
        q.SQL().SetText(QStringLiteral("SELECT %1 FROM %2 WHERE CODPROD = '000001'").arg(l.Coluna, l.Tabela));
        q.Open();
        ASSERT_FALSE(q.Eof());
        const QString gravado = q.Fields(0).AsString().trimmed();
        const QString esperado = digitados[i];
        // Numbers come back in the column's own form ("10.5" for "10,5").
        if (gravado != esperado) {
            EXPECT_DOUBLE_EQ(q.Fields(0).AsFloat(),
                             QString(esperado).replace(QLatin1Char(','), QLatin1Char('.')).toDouble())
                << l.Tabela << "." << l.Coluna << " holds " << gravado << ", typed " << esperado;
        }
    }
}

// The guide's table of failures on opening is the program's: the same rows, in the same
// order, each with the sentences the program shows, the names standing as the guide says.
TEST(GuiaMensagens, TheTableOfFailuresIsTheProgramsTable)
{
    QFile guia(QStringLiteral(GUIDE_FILE));
    ASSERT_TRUE(guia.open(QIODevice::ReadOnly)) << GUIDE_FILE;
    const QStringList texto = QString::fromUtf8(guia.readAll()).split(QLatin1Char('\n'));
    const qsizetype cabecalho = texto.indexOf(QStringLiteral("| quando | a mensagem diz |"));
    ASSERT_GE(cabecalho, 0) << "no table of failures in the guide";
    QStringList noGuia;
    for (qsizetype i = cabecalho + 2; i < texto.size() && texto[i].startsWith(QLatin1Char('|')); ++i)
        noGuia << texto[i];

    const TFailureContext nomes{TFailureStep::Open, QStringLiteral("SERVIDOR:BANCO"), QStringLiteral("USUÁRIO")};
    QStringList esperadas;
    for (const TFailureRow& linha : FailureRows())
        esperadas
            << QStringLiteral("| %1 | %2 |")
                   .arg(QString::fromUtf8(linha.Case),
                        FailureRowText(linha, nomes).replace(QLatin1String("SERVIDOR:BANCO"), QLatin1String("BANCO")));
    EXPECT_EQ(noGuia, esperadas);
}

}  // namespace
