// The real window program (app/Programa.h) for tests that need it as a process of its own:
// it opens the database given as its argument through "Abrir" and, with "converter", ticks
// the product update and clicks "Converter"; with "concluir" it does the same and then
// closes the outcome box with its button; the confirmation before the run it answers
// "Gravar". It tells its test what happens on standard output, a line each: "aberto",
// "executando", "caixa: TEXT" for every other modal message box that comes up, and
// "caixa fechada" when one goes. With "despejo" it only says whether it can be dumped,
// "despejável: N" (prctl's answer), once the window is up.
//
//   janela_teste DATABASE abrir|converter|concluir|despejo

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <sys/prctl.h>

#include "app/FileDialog.h"
#include "app/Programa.h"
#include "app/TelaPrincipal.h"

namespace {

void Anuncia(const QString& linha)
{
    std::fputs((linha + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class TDialogoFixo : public IFileDialog {
public:
    explicit TDialogoFixo(QString caminho) : FCaminho(std::move(caminho)) {}
    std::optional<QString> Execute(QWidget*, const QString&, const QString&, const QString&,
                                   const QStringList&) override
    {
        return FCaminho;
    }

private:
    QString FCaminho;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fputs("uso: janela_teste BANCO abrir|converter|concluir|despejo\n", stderr);
        return 2;
    }
    const bool conclui = args[2] == QLatin1String("concluir");
    const bool converte = conclui || args[2] == QLatin1String("converter");

    // Modal boxes run their own event loops, where this timer keeps firing.
    QTimer vigiaCaixas;
    QMessageBox* ultimaCaixa = nullptr;
    QMessageBox* confirmacao = nullptr;
    QObject::connect(&vigiaCaixas, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The confirmation before the run is answered "Gravar" unannounced: the run and
        // its outcome are what the tests look at.
        if (caixa && caixa->windowTitle() == QStringLiteral("Confirmar correção")) {
            if (caixa != confirmacao)
                for (QAbstractButton* botao : caixa->buttons())
                    if (botao->text() == QStringLiteral("Gravar"))
                        QTimer::singleShot(0, botao, &QAbstractButton::click);
            confirmacao = caixa;
            return;
        }
        if (caixa && caixa != ultimaCaixa) {
            Anuncia(QStringLiteral("caixa: ") + caixa->text());
            if (conclui)
                QTimer::singleShot(0, caixa, &QMessageBox::accept);
        }
        if (!caixa && ultimaCaixa)
            Anuncia(QStringLiteral("caixa fechada"));
        ultimaCaixa = caixa;
    });
    vigiaCaixas.start(20);

    TDialogoFixo dialogo(args[1]);
    return ExecutaPrograma(app, dialogo, [&](TFPrincipal& tela) {
        QTimer::singleShot(0, &tela, [&tela, converte, despejo = args[2] == QLatin1String("despejo")] {
            if (despejo) {
                Anuncia(QString::fromUtf8("despejável: %1").arg(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0)));
                return;
            }
            tela.findChild<QPushButton*>(QStringLiteral("btnAbrirOrvanta"))->click();
            Anuncia(QStringLiteral("aberto"));
            if (!converte)
                return;
            tela.findChild<QCheckBox*>(QStringLiteral("chkAtualizaProdutos"))->setChecked(true);
            // The run itself is what its test ends from outside, not a backup before it.
            tela.findChild<QCheckBox*>(QStringLiteral("chkCopiaSeguranca"))->setChecked(false);
            Anuncia(QStringLiteral("executando"));
            tela.findChild<QPushButton*>(QStringLiteral("btnConverter"))->click();
        });
    });
}
