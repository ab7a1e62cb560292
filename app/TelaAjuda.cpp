/*
 * Shows the tool's Markdown guide in a window of its own. MostraGuia first looks for a guide
 * window already open under the same owner and brings it forward; otherwise it finds the file,
 * warns if there is none, and opens a new window without blocking the caller.
 */
#include "app/TelaAjuda.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/TamanhoNaTela.h"
#include "runtime/Ui.h"

namespace {

const QString kGuia = QStringLiteral("guia.md");

// cleanPath resolves any ".." in the joined path, which also keeps it readable in the warning that
// quotes it.
QString Instalado(const QString& pastaDoPrograma)
{
    return QDir::cleanPath(
        QDir(pastaDoPrograma).filePath(QStringLiteral(CD_GUIDE_FROM_PROGRAM) + QLatin1Char('/') + kGuia));
}

}  // namespace

TFAjuda::TFAjuda(const QString& Guia, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FAjuda"));
    setWindowTitle(QStringLiteral("Guia da ferramenta"));
    setAttribute(Qt::WA_StyledBackground);
    TamanhoNaTela(*this, QSize(760, 560));

    txtGuia = new QTextBrowser(this);
    txtGuia->setObjectName(QStringLiteral("txtGuia"));
    txtGuia->setOpenExternalLinks(true);
    // Its pictures sit beside it; they are found from the guide's own address.
    txtGuia->setSource(QUrl::fromLocalFile(Guia), QTextDocument::MarkdownResource);

    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    // Without this, a button in a QDialog is an auto-default one, and Enter could close the guide.
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtGuia);
    layout->addLayout(botoes);
}

QString ArquivoDoGuia(const QString& PastaDoPrograma)
{
    // The installed guide wins over the one in the source tree; an empty result means that neither
    // is a file.
    for (const QString& guia : {Instalado(PastaDoPrograma), QStringLiteral(CD_GUIDE_IN_SOURCES "/") + kGuia})
        if (QFileInfo(guia).isFile())
            return guia;
    return QString();
}

void MostraGuia(QWidget* Dono)
{
    // The search relies on the object name set in the constructor and on the window being a direct
    // child of Dono, which must not be null.
    if (auto* aberta = Dono->findChild<TFAjuda*>(QStringLiteral("FAjuda"), Qt::FindDirectChildrenOnly)) {
        aberta->show();
        aberta->raise();
        aberta->activateWindow();
        return;
    }
    const QString pasta = QCoreApplication::applicationDirPath();
    const QString guia = ArquivoDoGuia(pasta);
    if (guia.isEmpty()) {
        ShowMessage(TMsgKind::Warning, QStringLiteral("O guia da ferramenta não foi encontrado em %1.")
                                           .arg(QDir::toNativeSeparators(Instalado(pasta))));
        return;
    }
    auto* janela = new TFAjuda(guia, Dono);
    // Closing deletes the window, so the search above finds only one not yet closed, and the next
    // request builds a new one.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
}
