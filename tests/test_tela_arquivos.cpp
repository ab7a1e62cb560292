// "Abrir" with files that are not databases and with real databases at awkward paths:
// a clear error and a window left not connected, or a connection that works.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/TelaPrincipal.h"
#include "support/TelaSupport.h"
#include "support/TestSupport.h"

namespace {

// Compared whole with the box's text, so the blank at the end counts.
const QString kSemConexao = QStringLiteral(
    "Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o arquivo selecionado é válido! ");
const QString kSucesso = QStringLiteral("Correção concluída com sucesso!");

// What Prepara puts at the case's path before the window is asked to open it. Nenhum leaves the
// file missing, though its folder is made.
enum class TConteudo {
    Texto,
    Vazio,
    Pasta,
    Nenhum,
    BytesAleatorios,
    BancoPelaMetade,
    Banco,
};

enum class TDesfecho { Erro, Conecta };

struct TCaso {
    const char* Nome;
    // UTF-16, so that accents and symbols do not depend on a narrow string's encoding. The test
    // joins it to the folder by concatenation, which leaves a %1 in the name as it stands.
    const char16_t* Caminho;  // inside a fresh folder
    TConteudo Conteudo;
    TDesfecho Desfecho;
};

// GoogleTest finds this by the argument's type and prints the case's name in its output; without
// it the parameter would be shown as raw bytes.
void PrintTo(const TCaso& caso, std::ostream* os)
{
    *os << caso.Nome;
}

const TCaso kCasos[] = {
    {"TextFileNamedFb", u"X.FB", TConteudo::Texto, TDesfecho::Erro},
    {"EmptyFile", u"VAZIO.FB", TConteudo::Vazio, TDesfecho::Erro},
    {"Folder", u"PASTA.FB", TConteudo::Pasta, TDesfecho::Erro},
    {"MissingFile", u"NAOEXISTE.FB", TConteudo::Nenhum, TDesfecho::Erro},
    {"RandomBytes", u"ALEATORIO.FB", TConteudo::BytesAleatorios, TDesfecho::Erro},
    {"HalfADatabase", u"METADE.FB", TConteudo::BancoPelaMetade, TDesfecho::Erro},
    {"TextFileAtAnAccentedQuotedPath", u"pasta 'a\u00E7\u00E3o' %1/texto \"x\" %s.FB", TConteudo::Texto,
     TDesfecho::Erro},
    // Firebird reads what comes before a colon as a server's name.
    {"DatabaseBehindAColon", u"a:b/banco.FB", TConteudo::Banco, TDesfecho::Erro},
    // Firebird drops a file name's trailing blanks, and no file has the shorter name.
    {"DatabaseNameEndingInABlank", u"pasta/banco.FB ", TConteudo::Banco, TDesfecho::Erro},
    {"DatabaseWithBlanks", u"pasta com brancos/banco da loja.FB", TConteudo::Banco, TDesfecho::Conecta},
    {"DatabaseWithApostrophes", u"d'agua/O'BRIEN.FB", TConteudo::Banco, TDesfecho::Conecta},
    {"DatabaseWithDoubleQuotes", u"pasta \"dupla\"/banco \"1\".FB", TConteudo::Banco, TDesfecho::Conecta},
    {"DatabaseWithAccents", u"a\u00E7\u00E3o/a\u00E7\u00E3o.FB", TConteudo::Banco, TDesfecho::Conecta},
    {"DatabaseWithEverything", u"d'\u00E1gua \"a\u00E7\u00E3o\" \u20AC \u2713 /  banco 'a\u00E7\u00E3o' \"2\" %1.FB",
     TConteudo::Banco, TDesfecho::Conecta},
};

// The fixture builds the file for a case and clicks the window's buttons. It takes its window,
// file dialog answers and recorded messages from TTelaTest, and the case from WithParamInterface.
class Arquivos : public TTelaTest, public ::testing::WithParamInterface<TCaso> {
protected:
    Arquivos() { tela.show(); }

    void Clica(QPushButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

    // The database file of a store with one product lacking its detail row, closed, so
    // that a copy of it is whole.
    QByteArray BancoDeLoja()
    {
        TTestDatabase banco;
        banco.Exec(QStringLiteral("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000001', 'PRODUTO 1')"));
        banco.Db().Close();
        QFile arquivo(banco.FilePath());
        // It throws where the other helpers use ASSERT_TRUE, because GoogleTest's fatal assertions
        // return without a value and so fit only void functions.
        if (!arquivo.open(QIODevice::ReadOnly))
            throw std::runtime_error("the test database cannot be read");
        return arquivo.readAll();
    }

    // A failed assertion here leaves only this function. Each call in Prepara is followed by
    // nothing but the end of its case, and the test itself checks for the failure.
    void Grava(const QString& caminho, const QByteArray& conteudo)
    {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << caminho.toStdString();
        ASSERT_EQ(arquivo.write(conteudo), conteudo.size());
    }

    void Prepara(const QString& caminho, TConteudo conteudo)
    {
        // Opening a file for writing does not create its folders, and some cases name one, such as
        // "d'agua/O'BRIEN.FB".
        ASSERT_TRUE(QDir().mkpath(QFileInfo(caminho).path()));
        switch (conteudo) {
        case TConteudo::Texto:
            Grava(caminho, "CODPROD;DESCRICAO\n000001;PRODUTO 1\n");
            break;
        case TConteudo::Vazio:
            Grava(caminho, QByteArray());
            break;
        case TConteudo::Pasta:
            ASSERT_TRUE(QDir().mkpath(caminho));
            break;
        case TConteudo::Nenhum:
            break;
        case TConteudo::BytesAleatorios: {
            QByteArray bytes(64 * 1024, Qt::Uninitialized);
            // The fixed seed gives the same bytes on each run, so a failure can be repeated. The
            // 65536 bytes are filled as 16384 numbers of four bytes, leaving none uninitialized.
            QRandomGenerator gerador(20240610);
            gerador.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            Grava(caminho, bytes);
            break;
        }
        case TConteudo::BancoPelaMetade: {
            const QByteArray banco = BancoDeLoja();
            // The beginning of the file is intact, so it starts as a real database does and breaks
            // off halfway.
            Grava(caminho, banco.left(banco.size() / 2));
            break;
        }
        case TConteudo::Banco:
            Grava(caminho, BancoDeLoja());
            break;
        }
    }
};

TEST_P(Arquivos, AbrirGivesAClearErrorOrAWorkingConnection)
{
    const TCaso& caso = GetParam();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.path() + QLatin1Char('/') + QString::fromUtf16(caso.Caminho);
    // Without this wrapper a fatal failure inside Prepara would not stop the test, which would go
    // on with a file that was never made.
    ASSERT_NO_FATAL_FAILURE(Prepara(caminho, caso.Conteudo));

    // The answer must be queued before the click, since the click is what makes the window ask for
    // a file.
    dialogo.Answers.push_back(caminho);
    Clica(Controle<QPushButton>(tela, "btnAbrirOrvanta"));

    // The path shows in the field whether or not the database opened, and the buttons are usable
    // again in both outcomes.
    EXPECT_EQ(Controle<QLineEdit>(tela, "edtCaminhoBDDestino")->text(), caminho);
    for (QPushButton* botao : {Controle<QPushButton>(tela, "btnAbrirOrvanta"),
                               Controle<QPushButton>(tela, "btnConverter"), Controle<QPushButton>(tela, "btnSair")})
        EXPECT_TRUE(botao->isEnabled()) << botao->objectName().toStdString();

    if (caso.Desfecho == TDesfecho::Erro) {
        // Fatal, because the next lines index the first entry.
        ASSERT_EQ(mensagens.Entries.size(), 1u);
        EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Error);
        const QString& erro = mensagens.Entries[0].Text;
        EXPECT_FALSE(erro.trimmed().isEmpty());
        // Where the error names the file, it names it as chosen: accents, quotes and
        // percent signs intact.
        if (erro.contains(QFileInfo(caminho).fileName())) {
            EXPECT_TRUE(erro.contains(caminho)) << erro;
        }
        EXPECT_FALSE(TTelaPrivada::Banco(tela).Connected());
        EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());

        // "Converter" without a connection must add one warning and start nothing. The error from
        // "Abrir" is still in the list, so the warning is the second entry.
        Clica(Controle<QPushButton>(tela, "btnConverter"));
        ASSERT_EQ(mensagens.Entries.size(), 2u);
        EXPECT_EQ(mensagens.Entries[1].Kind, TMsgKind::Warning);
        EXPECT_EQ(mensagens.Entries[1].Text, kSemConexao);
    } else {
        // A successful "Abrir" shows no box, which is why the success message below is the only
        // entry.
        EXPECT_TRUE(mensagens.Entries.empty());
        EXPECT_TRUE(TTelaPrivada::Banco(tela).Connected());
        // Nothing held while the window waits: "Converter" starts its own.
        EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());

        Clica(Controle<QPushButton>(tela, "btnConverter"));
        ASSERT_EQ(mensagens.Entries.size(), 1u);
        EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Information);
        EXPECT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), kSucesso);
        // Cancelling "Abrir" lets the database go before its file is read again and removed.
        Clica(Controle<QPushButton>(tela, "btnAbrirOrvanta"));
        // The store began with product 000001 and no detail row, so finding that code here shows
        // that the correction reached the very file chosen, not another one at a misread path.
        EXPECT_EQ(Linhas(caminho, QStringLiteral("SELECT CODPROD FROM PRODUTODETALHE")),
                  QStringList{QStringLiteral("000001")});
    }
}

// Nome becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Casos, Arquivos, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCaso>& info) { return std::string(info.param.Nome); });

}  // namespace
