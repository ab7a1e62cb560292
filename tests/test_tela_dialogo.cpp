// The Qt file-open dialog shows database files whatever the letter case of ".FB".

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/FileDialog.h"
#include "support/TelaSupport.h"

namespace {

TEST(DialogoAbrir, FbFilterMatchesRegardlessOfLetterCase)
{
    TAplicacao aplicacao;
    QTemporaryDir pasta;
    for (const char* nome : {"LOJA.FB", "filial.fb", "Matriz.Fb", "notas.txt", "LOJA.FBK", "FB"}) {
        QFile arquivo(pasta.filePath(QLatin1String(nome)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }

    TOpenDialog dialogo(nullptr, pasta.path(), QStringLiteral("*.FB"), QStringLiteral("*.FB"));
    auto* modelo = dialogo.findChild<QFileSystemModel*>();
    ASSERT_NE(modelo, nullptr);
    dialogo.show();

    const QModelIndex raiz = modelo->index(pasta.path());
    for (int i = 0; i < 100 && modelo->rowCount(raiz) < 3; ++i)
        QTest::qWait(20);
    QStringList mostrados;
    for (int linha = 0; linha < modelo->rowCount(raiz); ++linha)
        mostrados << modelo->fileName(modelo->index(linha, 0, raiz));
    mostrados.sort();

    EXPECT_EQ(mostrados, QStringList({"LOJA.FB", "Matriz.Fb", "filial.fb"}));
    EXPECT_EQ(dialogo.directory().path(), pasta.path());
    auto* tipos = dialogo.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(tipos, nullptr);
    EXPECT_EQ(tipos->currentText(), QStringLiteral("*.FB"));
    EXPECT_EQ(tipos->count(), 1);
}

}  // namespace
