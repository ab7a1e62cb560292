// The Qt file-open dialog shows database files whatever the letter case of ".FB", and
// speaks the language the tool runs in.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/FileDialog.h"
#include "runtime/FormatSettings.h"
#include "runtime/QtTranslations.h"
#include "support/TelaSupport.h"

namespace {

// Builds the open dialog on a temporary folder and checks it through its child widgets. The first
// test creates files whose names differ in case and compares the rows the file model ends up with.
// The parameterised test turns a locale into a language through StartupLanguage, installs the
// translations, then reads labels and buttons and provokes the not-found box. Both look children
// up by object name, so renaming one breaks the lookup. Translations have to exist before the
// dialog is built.
TEST(DialogoAbrir, FbFilterMatchesRegardlessOfLetterCase)
{
    TTestApplication application;
    QTemporaryDir pasta;
    // Three names should match "*.FB". The others miss it in one way each: another extension, a
    // longer one (".FBK"), and no dot at all.
    for (const char* nome : {"LOJA.FB", "filial.fb", "Matriz.Fb", "notas.txt", "LOJA.FBK", "FB"}) {
        QFile arquivo(pasta.filePath(QLatin1String(nome)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }

    TOpenDialog dialogo(nullptr, pasta.path(), QStringLiteral("*.FB"), QStringLiteral("*.FB"));
    auto* modelo = dialogo.findChild<QFileSystemModel*>();
    ASSERT_NE(modelo, nullptr);
    dialogo.show();

    const QModelIndex raiz = modelo->index(pasta.path());
    // QFileSystemModel fills the folder asynchronously, so the rows are polled for up to 100 x 20
    // ms, about two seconds. A filter that hides a file runs out the wait and fails at the
    // comparison.
    for (int i = 0; i < 100 && modelo->rowCount(raiz) < 3; ++i)
        QTest::qWait(20);
    QStringList mostrados;
    for (int linha = 0; linha < modelo->rowCount(raiz); ++linha)
        mostrados << modelo->fileName(modelo->index(linha, 0, raiz));
    // The sort goes by character code, so capitals come first: L (76), M (77), f (102).
    mostrados.sort();

    EXPECT_EQ(mostrados, QStringList({"LOJA.FB", "Matriz.Fb", "filial.fb"}));
    EXPECT_EQ(dialogo.directory().path(), pasta.path());
    auto* tipos = dialogo.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(tipos, nullptr);
    EXPECT_EQ(tipos->currentText(), QStringLiteral("*.FB"));
    // A single entry means the case-insensitive match adds no second filter to the list the user
    // sees.
    EXPECT_EQ(tipos->count(), 1);
}

struct TIdioma {
    const char* Localidade;  // the running locale
    const char* ProcurarEm;
    const char* NomeDoArquivo;
    const char* Abrir;
    const char* Cancelar;
    const char* NaoEncontrado;
};

void PrintTo(const TIdioma& idioma, std::ostream* os)
{
    *os << idioma.Localidade;
}

class IdiomaDoDialogo : public ::testing::TestWithParam<TIdioma> {};

TEST_P(IdiomaDoDialogo, LabelsButtonsAndTheNotFoundBox)
{
    const TIdioma& c = GetParam();
    TTestApplication application;
    const TQtTranslations traducoes(StartupLanguage(QLocale(QLatin1String(c.Localidade))));
    QTemporaryDir pasta;
    TOpenDialog dialogo(nullptr, pasta.path(), QStringLiteral("*.FB"), QStringLiteral("*.FB"));
    dialogo.show();

    const auto texto = [&](const char* nome) {
        auto* rotulo = dialogo.findChild<QLabel*>(QLatin1String(nome));
        // A missing label yields a text such as "(no lookInLabel)", so the comparison fails
        // readably instead of dereferencing null.
        return rotulo ? rotulo->text() : QStringLiteral("(no %1)").arg(QLatin1String(nome));
    };
    EXPECT_EQ(texto("lookInLabel"), QString::fromUtf8(c.ProcurarEm));
    EXPECT_EQ(texto("fileNameLabel"), QString::fromUtf8(c.NomeDoArquivo));
    auto* botoes = dialogo.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(botoes, nullptr);
    EXPECT_EQ(botoes->button(QDialogButtonBox::Open)->text(), QString::fromUtf8(c.Abrir));
    EXPECT_EQ(botoes->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.Cancelar));

    QString aviso;
    QTimer vigia;
    // The message box runs its own event loop inside the Return key press below. This timer fires
    // in that loop, keeps the text and closes the box; without it the test would hang.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            aviso = caixa->text();
            caixa->reject();
        }
    });
    vigia.start(10);
    auto* nome = dialogo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nome, nullptr);
    QTest::keyClicks(nome, QStringLiteral("NENHUM.FB"));
    QTest::keyClick(nome, Qt::Key_Return);
    // When no box appeared, aviso is still empty and this fails.
    EXPECT_TRUE(aviso.contains(QString::fromUtf8(c.NaoEncontrado))) << aviso;
}

// C and English give way to the Brazilian conventions, German keeps its own.
const TIdioma kIdiomas[] = {
    {"C", "Procurar em:", "&Nome do arquivo:", "&Abrir", "Cancelar", "Arquivo não encontrado."},
    {"en_US", "Procurar em:", "&Nome do arquivo:", "&Abrir", "Cancelar", "Arquivo não encontrado."},
    {"pt_BR", "Procurar em:", "&Nome do arquivo:", "&Abrir", "Cancelar", "Arquivo não encontrado."},
    {"de_DE", "Suchen in:", "Datei&name:", "&Öffnen", "Abbrechen", "Die Datei konnte nicht gefunden werden."},
};

INSTANTIATE_TEST_SUITE_P(Localidades, IdiomaDoDialogo, ::testing::ValuesIn(kIdiomas),
                         [](const ::testing::TestParamInfo<TIdioma>& info) { return info.param.Localidade; });

}  // namespace
