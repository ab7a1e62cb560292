// "Abrir" with a path the system cannot resolve or a Windows path: a box in Portuguese
// says why, the window stays not connected and the client library never sees the name
// (it would crash on a loop of links).

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/TelaSupport.h"

namespace {

class Caminhos : public TTelaTest {};

TEST_F(Caminhos, AbrirRefusesAPathTheSystemCannotResolveOrAWindowsPathSayingWhy)
{
    QTemporaryDir pasta;
    QFile::link(pasta.path() + "/LOJA.FB", pasta.path() + "/LOJA.FB");
    const struct {
        QString Caminho;
        const char* Motivo;
    } casos[] = {
        {pasta.path() + "/LOJA.FB", "O caminho passa por links simbólicos que levam um ao outro sem fim"},
        {pasta.path() + '/' + QString(300, QLatin1Char('n')) + ".FB", "mais longo do que o sistema aceita"},
        {"C:\\LOJA\\DADOS.FB", "é um caminho do Windows (a unidade C:)"},
    };
    tela.show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caminho.toStdString());
        mensagens.Entries.clear();
        dialogo.Answers.push_back(c.Caminho);

        QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);

        ASSERT_EQ(mensagens.Entries.size(), 1u);
        EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Error);
        EXPECT_TRUE(mensagens.Entries[0].Text.contains(QString::fromUtf8(c.Motivo))) << mensagens.Entries[0].Text;
        EXPECT_FALSE(TTelaPrivada::Banco(tela).Connected());
        EXPECT_EQ(Controle<QLineEdit>(tela, "edtCaminhoBDDestino")->text(), c.Caminho);
    }
}

}  // namespace
