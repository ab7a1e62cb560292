/*
 * Lists the journal's runs in a grid and acts on the selected one: takes it back in its database,
 * or writes its report as a CSV file. FExecucoes stands behind the grid, row n being element n, so
 * Atualiza fills both together and Selecionada turns the current row back into a run. An undo asks
 * first, opens the database, may take a copy, and hands the writing to Reverte, which works on
 * another thread while the window draws the progress. FEmExecucao keeps the window open meanwhile,
 * FCancelamento points to the request that can stop the work, and scope guards bring the controls
 * back on every way out.
 */
#include "app/TelaHistorico.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "app/DetalhesExecucao.h"
#include "app/FileDialog.h"
#include "app/MemoriaJanela.h"
#include "app/QtAdapters.h"
#include "app/TamanhoNaTela.h"
#include "app/TextosExecucao.h"
#include "app/TrabalhoParalelo.h"
#include "app/TrataErros.h"
#include "db/FailureMessages.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "journal/RegistroExecucao.h"
#include "journal/ResolucaoPendentes.h"
#include "journal/TextosHistorico.h"
#include "reports/ArquivoRelatorio.h"
#include "reports/ArquivosProtegidos.h"
#include "reports/DescricoesProdutos.h"
#include "reports/RelatorioDiario.h"
#include "runtime/Cancelamento.h"
#include "runtime/Quantidades.h"
#include "undo/RecusaReversao.h"
#include "undo/Reversao.h"

namespace {

// How many changed products the box lists; the rest are counted.
const int kAlteradosListados = 20;

// Collects the products changed since the run, as the undo finds them.
class TAlterados final : public IProdutosRevertidos {
public:
    // An empty Alteracoes means the product is as the run left it, and it is not listed. The
    // changes are joined into one line per product, such as: Produto "15": first change; second
    // change.
    void ProdutoRevertido(const TProdutoCorrigido& Produto, const QStringList& Alteracoes) override
    {
        if (!Alteracoes.isEmpty())
            Lista << QStringLiteral("Produto \"%1\": %2.").arg(Produto.CodProd, Alteracoes.join(QStringLiteral("; ")));
    }
    void Concluidos() override {}
    QStringList Lista;
};

// With 25 changed products the box gets 20 lines and "... e mais 5."; with exactly 20 there is no
// closing line. A shorter list is taken whole, since mid stops at its end.
QString ListaAlterados(const QStringList& alterados)
{
    QStringList linhas = alterados.mid(0, kAlteradosListados);
    if (alterados.size() > kAlteradosListados)
        linhas << QStringLiteral("... e mais %1.").arg(NumeroComMilhar(alterados.size() - kAlteradosListados));
    return linhas.join(QLatin1Char('\n'));
}

// What the undo will do, asked before it does it.
QString PerguntaDesfazer(const TExecucao& e)
{
    // The Portuguese verb agrees with the count, so 1 has a sentence of its own and 0 takes the
    // plural. The PRODUTO part is left out when the run changed no product.
    QString oQueFaz = e.Detalhes == 1 ? QStringLiteral("Será excluída 1 linha de PRODUTODETALHE que ela inseriu")
                                      : QStringLiteral("Serão excluídas %1 de PRODUTODETALHE que ela inseriu")
                                            .arg(Quantidade(e.Detalhes, "linha", "linhas"));
    if (e.Produtos == 1)
        oQueFaz += QStringLiteral(", e 1 linha de PRODUTO que ela alterou voltará aos valores de antes");
    else if (e.Produtos > 1)
        oQueFaz += QStringLiteral(", e %1 de PRODUTO que ela alterou voltarão aos valores de antes")
                       .arg(Quantidade(e.Produtos, "linha", "linhas"));
    // The three texts go into one arg call, which replaces them in a single pass: a "%1" inside
    // the database's path is then not mistaken for a place to fill.
    return QStringLiteral("Desfazer a correção %1, de %2, no banco %3?\n\n%4, numa só transação.")
        .arg(e.Id)
        .arg(InicioExecucao(e), e.Banco, oQueFaz);
}

// Without auto-default, Enter elsewhere in the dialog does not press one of these buttons,
// Desfazer among them.
QPushButton* CriaBotao(QWidget* parent, const char* name, const QString& caption)
{
    auto* botao = new QPushButton(caption, parent);
    botao->setObjectName(QLatin1String(name));
    botao->setAutoDefault(false);
    botao->setMinimumWidth(83);
    return botao;
}

}  // namespace

// Filled on the worker's thread in Reverte and read by the window only after ExecutaEmParalelo has
// returned.
struct TFHistorico::TTentativa {
    TResultadoReversao Resultado;
    QStringList Alterados;
};

// Diario and Acesso are kept as members, while FileDialog is held by reference and must outlive
// the window. The signals are connected before Atualiza fills the list, so selecting the first row
// already brings up its details.
TFHistorico::TFHistorico(const TConfiguracaoDiario& Diario, const TAcessoBancos& Acesso, const QString& Banco,
                         IFileDialog& FileDialog, QWidget* parent)
    : QDialog(parent), FDiario(Diario), FAcesso(Acesso), FBanco(Banco), FFileDialog(FileDialog)
{
    setObjectName(QStringLiteral("FHistorico"));
    setWindowTitle(QStringLiteral("Histórico de correções"));
    setAttribute(Qt::WA_StyledBackground);
    TamanhoNaTela(*this, QSize(780, 470));

    // The seven columns and their captions must keep the order of the colunas array in Atualiza.
    grdExecucoes = new QTableWidget(0, 7, this);
    grdExecucoes->setObjectName(QStringLiteral("grdExecucoes"));
    grdExecucoes->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Início"), QStringLiteral("Tipo"),
                                             QStringLiteral("Situação"), QStringLiteral("Detalhes"),
                                             QStringLiteral("Produtos"), QStringLiteral("Banco")});
    grdExecucoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdExecucoes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdExecucoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdExecucoes->verticalHeader()->hide();
    grdExecucoes->setWordWrap(false);
    grdExecucoes->horizontalHeader()->setStretchLastSection(true);

    txtDetalhes = new QPlainTextEdit(this);
    txtDetalhes->setObjectName(QStringLiteral("txtDetalhes"));
    txtDetalhes->setReadOnly(true);
    txtDetalhes->setMinimumHeight(110);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont negrito = lblInfo->font();
    negrito.setBold(true);
    lblInfo->setFont(negrito);
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setTextVisible(false);
    Barra->setFixedHeight(15);
    Barra->setRange(0, 100);
    Barra->setValue(0);
    FBarra = std::make_unique<TQtGauge>(*Barra);
    FLblInfo = std::make_unique<TQtLabel>(*lblInfo);

    btnDesfazer = CriaBotao(this, "btnDesfazer", QStringLiteral("&Desfazer"));
    btnSalvarRelatorio = CriaBotao(this, "btnSalvarRelatorio", QStringLiteral("&Salvar relatório..."));
    btnFechar = CriaBotao(this, "btnFechar", QStringLiteral("Fechar"));
    btnCancelar = CriaBotao(this, "btnCancelar", QStringLiteral("Ca&ncelar"));
    // Only Reverte enables it, for as long as there is a request it can set.
    btnCancelar->setEnabled(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnDesfazer);
    botoes->addWidget(btnSalvarRelatorio);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdExecucoes, 3);
    layout->addWidget(txtDetalhes, 2);
    layout->addWidget(lblInfo);
    layout->addWidget(Barra);
    layout->addLayout(botoes);

    connect(btnDesfazer, &QPushButton::clicked, this,
            [this] { TrataErros([this] { btnDesfazerClick(btnDesfazer); }); });
    connect(btnSalvarRelatorio, &QPushButton::clicked, this,
            [this] { TrataErros([this] { btnSalvarRelatorioClick(btnSalvarRelatorio); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    // FCancelamento is null outside Reverte, so a click that arrives late does nothing.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        if (FCancelamento)
            FCancelamento->Pede();
    });
    // Follows the keyboard as well as the mouse. It may also fire while Atualiza empties or fills
    // the grid, so MostraDetalhes has to cope with no selected run.
    connect(grdExecucoes, &QTableWidget::currentCellChanged, this,
            [this] { TrataErros([this] { MostraDetalhes(); }); });
    // A double-click on a run brings its details to the eye.
    connect(grdExecucoes, &QTableWidget::cellDoubleClicked, this, [this] {
        TrataErros([this] { MostraDetalhes(); });
        txtDetalhes->setFocus();
    });

    TrataErros([this] { Atualiza(); });
}

// Defined here because the header only declares TQtGauge and TQtLabel, and destroying the
// unique_ptr members needs the complete types.
TFHistorico::~TFHistorico() = default;

void TFHistorico::Atualiza()
{
    // The runs go before the rows: emptying the grid may emit currentCellChanged, and Selecionada
    // must then find nothing to point at.
    FExecucoes.clear();
    grdExecucoes->setRowCount(0);
    txtDetalhes->clear();
    if (!FDiario.Ativo || !QFile::exists(TDiario::ArquivoDoDiario(FDiario.Pasta))) {
        // With no runs loaded this enables Fechar alone.
        Habilita(true);
        // An empty list only when nothing stands in the way of the journal.
        const QString inacessivel = FDiario.Ativo ? TDiario::DiarioInacessivel(FDiario.Pasta) : QString();
        if (!inacessivel.isEmpty())
            ShowMessage(TMsgKind::Error, inacessivel);
        return;
    }
    TDiario diario(FDiario.Pasta);
    QStringList abertas;
    for (const TPendenteAberta& aberta : ResolvePendentes(diario, FAcesso, FBanco))
        abertas
            << QStringLiteral("A situação da execução %1 não pôde ser apurada: %2.").arg(aberta.Id).arg(aberta.Motivo);
    // Read after ResolvePendentes, so that the list shows the situations it has just settled.
    FExecucoes = diario.Execucoes(FBanco);
    // Row 0 becomes the newest run, which is the one selected below.
    std::reverse(FExecucoes.begin(), FExecucoes.end());
    grdExecucoes->setRowCount(int(FExecucoes.size()));
    for (int linha = 0; linha < int(FExecucoes.size()); ++linha) {
        const TExecucao& e = FExecucoes[std::size_t(linha)];
        const QString colunas[] = {
            QString::number(e.Id),       InicioExecucao(e),           TipoExecucao(e), SituacaoExecucao(e),
            NumeroComMilhar(e.Detalhes), NumeroComMilhar(e.Produtos), e.Banco};
        for (int coluna = 0; coluna < 7; ++coluna) {
            auto* item = new QTableWidgetItem(colunas[coluna]);
            // The run's number and the two counts are aligned to the right.
            if (coluna == 0 || coluna == 4 || coluna == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            grdExecucoes->setItem(linha, coluna, item);
        }
    }
    grdExecucoes->resizeColumnsToContents();
    if (!FExecucoes.empty())
        grdExecucoes->selectRow(0);
    // Also needed for an empty list, where no row is selected and no signal would bring the pane
    // up to date.
    MostraDetalhes();
    Habilita(true);
    // Told last, when the list behind the box is already filled and its buttons are enabled.
    if (!abertas.isEmpty())
        ShowMessage(TMsgKind::Warning, abertas.join(QLatin1Char('\n')));
}

// The pointer goes into FExecucoes and is good only until the next Atualiza, which clears the
// vector. The current row is -1 when there is none.
const TExecucao* TFHistorico::Selecionada() const
{
    const int linha = grdExecucoes->currentRow();
    if (linha < 0 || linha >= int(FExecucoes.size()))
        return nullptr;
    return &FExecucoes[std::size_t(linha)];
}

void TFHistorico::MostraDetalhes()
{
    const TExecucao* selecionada = Selecionada();
    if (!selecionada) {
        txtDetalhes->clear();
        return;
    }
    // Each method opens a TDiario of its own; none is kept between two events.
    TDiario diario(FDiario.Pasta);
    txtDetalhes->setPlainText(DetalhesExecucao(diario, *selecionada));
}

// btnCancelar is not touched here: Reverte alone turns it on and off.
void TFHistorico::Habilita(bool Value)
{
    const bool temLinha = !FExecucoes.empty();
    btnDesfazer->setEnabled(Value && temLinha);
    btnSalvarRelatorio->setEnabled(Value && temLinha);
    btnFechar->setEnabled(Value);
}

// Returns only when the worker has ended, so the lambdas may capture locals and arguments by
// reference. IgnoraAlterados false lets changed products refuse the whole undo; true reverts the
// others and leaves those as they are.
TFHistorico::TTentativa TFHistorico::Reverte(const TExecucao& Execucao, TIBDatabase& Db, bool IgnoraAlterados,
                                             const QString& Copia)
{
    TCancelamento cancelamento;
    TAndamentoParalelo andamento(Db.DefaultTransaction().LockTimeout());
    TTentativa tentativa;
    FCancelamento = &cancelamento;
    btnCancelar->setEnabled(true);
    // Declared after cancelamento and so destroyed before it: FCancelamento is null again before
    // the object it points to is gone, also when the work throws.
    struct TFim {
        TFHistorico& Tela;
        ~TFim()
        {
            Tela.FCancelamento = nullptr;
            Tela.btnCancelar->setEnabled(false);
        }
    } fim{*this};
    // The first lambda runs on the worker and touches no widget: it reports to andamento. The
    // second carries what andamento holds to the gauge and the label.
    ExecutaEmParalelo(
        [&] {
            // Made and destroyed inside the worker, so that no TDiario is shared between threads.
            TDiario diario(FDiario.Pasta);
            TAlterados alterados;
            TOpcoesReversao opcoes;
            opcoes.IgnoraAlterados = IgnoraAlterados;
            opcoes.Cancelamento = &cancelamento;
            opcoes.Copia = Copia;
            opcoes.EmEscrita = &andamento;
            opcoes.Palavras = PalavrasJanela();
            tentativa.Resultado = TReversao(diario, Execucao, Db, opcoes, andamento, andamento, &alterados).Executa();
            // Copied out before alterados goes out of scope with the lambda.
            tentativa.Alterados = alterados.Lista;
        },
        [&] { andamento.Aplica(*FBarra, *FLblInfo); }, &cancelamento);
    return tentativa;
}

// The steps go from check to question, opening, copy and undo, and each may return. The run's rows
// are not touched before Reverte, so stopping earlier leaves them as they were.
void TFHistorico::btnDesfazerClick(QObject*)
{
    const TExecucao* selecionada = Selecionada();
    if (!selecionada)
        return;
    TExecucao execucao;
    {
        // The inner braces end this TDiario before the question waits for an answer.
        TDiario diario(FDiario.Pasta);
        try {
            // Reads the run again by its number and throws when it cannot be taken back. The copy
            // is what the rest uses, so nothing depends on a pointer into FExecucoes.
            execucao = ExecucaoReversivel(diario, selecionada->Id);
        } catch (const EReversaoRecusada& e) {
            ShowMessage(TMsgKind::Warning, TextoDaRecusa(e.Recusa(), PalavrasJanela()));
            return;
        }
    }
    if (!AskMessage(TMsgKind::Warning, PerguntaDesfazer(execucao), QStringLiteral("Desfazer"),
                    QStringLiteral("Cancelar")))
        return;

    TIBDatabase banco;
    try {
        AbreBancoDaExecucao(banco, execucao, FAcesso);
    } catch (const std::exception& e) {
        const TFailureMessage falha = ExplainOpenFailure(e, banco);
        ShowMessage(TMsgKind::Error, falha.Text, falha.Details);
        return;
    }

    // Whatever the undo does, the buttons, the gauge and the list come back.
    struct TReabilita {
        // It acts when btnDesfazerClick ends, after the outcome boxes are closed, so the list is
        // loaded again only then, and the window cannot close while a box is still up.
        TFHistorico& Tela;
        ~TReabilita()
        {
            Tela.FEmExecucao = false;
            Tela.FBarra->SetPosition(0);
            Tela.FBarra->SetMax(0);
            Tela.FLblInfo->SetCaption(QString());
            // An exception that left a destructor would end the program, hence TrataErros here.
            TrataErros([this] { Tela.Atualiza(); });
        }
    } reabilita{*this};
    FEmExecucao = true;
    Habilita(false);

    // The copy first, as before a run; none when the run wrote nothing.
    QString copia;
    if (FCopiaAntes && execucao.Detalhes + execucao.Produtos > 0) {
        TConnectionSettings configuracao = FAcesso.Configuracao;
        // A user name given with the access takes precedence over the one in the settings.
        if (!FAcesso.Usuario.isEmpty())
            configuracao.UserName = FAcesso.Usuario;
        copia = ArquivoDaCopia(execucao.Conexao,
                               CopiaAoLado(execucao.Conexao, QDateTime::currentDateTime(), *FCopiaAntes));
        // Called on the window's own thread, so it gets the real label and gauge. When it returns
        // false the undo is not tried: the copy that was asked for is missing.
        if (!FazCopiaSeguranca(execucao.Conexao, copia, configuracao, *FLblInfo, false, FBarra.get()))
            return;
    }
    TTentativa tentativa = Reverte(execucao, banco, false, copia);
    // Changed products refused the undo, which wrote nothing: the technician chooses.
    if (tentativa.Resultado.RecusadaPorAlterados) {
        const int n = tentativa.Resultado.Contagem.Ignorados;
        const QString pergunta = TextoAlterados(execucao.Id, n) + QStringLiteral(":\n\n")
                                 + ListaAlterados(tentativa.Alterados) + QStringLiteral("\n\n")
                                 + (n == 1 ? QStringLiteral("Reverter os demais produtos e deixar esse como está?")
                                           : QStringLiteral("Reverter os demais produtos e deixar esses como estão?"));
        // Declining keeps the refused attempt's result: nothing written.
        if (!AskMessage(TMsgKind::Warning, pergunta, QStringLiteral("Reverter os demais"), QStringLiteral("Cancelar")))
            return;
        // The second attempt names the copy already taken; no other is made.
        tentativa = Reverte(execucao, banco, true, copia);
    }
    // Once true it stays true: a later undo that fails does not hide an earlier one that was
    // committed.
    FReverteu = FReverteu || tentativa.Resultado.Concluida;
    ShowMessage(tentativa.Resultado.Concluida ? TMsgKind::Information : TMsgKind::Error, tentativa.Resultado.Mensagem,
                tentativa.Resultado.Detalhes);
    // The undo is committed but its end could not be noted in the journal, which deserves a box of
    // its own after the good news.
    if (tentativa.Resultado.Concluida && !tentativa.Resultado.FimRegistrado)
        ShowMessage(TMsgKind::Warning, FimNaoRegistrado(tentativa.Resultado.Id, PalavrasJanela()));
}

// selecionada stays valid throughout, as nothing here calls Atualiza. The report is written even
// when the run's database cannot be opened, only without the product descriptions.
void TFHistorico::btnSalvarRelatorioClick(QObject*)
{
    const TExecucao* selecionada = Selecionada();
    if (!selecionada)
        return;
    // Run 12 is offered as relatorio-execucao-12.csv in the documents folder.
    const std::optional<QString> arquivo = FFileDialog.ExecuteSave(
        this, QDir(PastaDocumentos()).filePath(QStringLiteral("relatorio-execucao-%1.csv").arg(selecionada->Id)),
        QStringLiteral("Relatório (*.csv)"), QStringLiteral("*.csv"));
    if (!arquivo)
        return;
    TArquivoRelatorio saida(*arquivo);
    // Never over the database the window holds, the run's own, or the journal.
    if (!saida.Abre(ArquivosProtegidos(FDiario, {FBanco, selecionada->Conexao}))) {
        ShowMessage(TMsgKind::Error, saida.TextoNaoCriado());
        return;
    }
    // Declared before descricoes, which is built on it, and therefore destroyed after it.
    TIBDatabase banco;
    QString motivo;
    std::optional<TDescricoesDoBanco> descricoes;
    if (AbreParaDescricoes(banco, *selecionada, FAcesso, motivo))
        descricoes.emplace(banco);
    TDiario diario(FDiario.Pasta);
    EscreveRelatorioDaExecucao(diario, *selecionada, saida.Saida(), descricoes ? &*descricoes : nullptr);
    // Success is told only once Confirma has accepted the finished file.
    if (!saida.Confirma()) {
        ShowMessage(TMsgKind::Error, saida.TextoNaoEscrito());
        return;
    }
    // motivo was filled by the failed AbreParaDescricoes and goes into the warning.
    if (!descricoes) {
        ShowMessage(TMsgKind::Warning,
                    QStringLiteral("Relatório da execução %1 salvo em %2, sem as descrições dos produtos: o banco de "
                                   "dados %3 não pôde ser aberto (%4).")
                        .arg(selecionada->Id)
                        .arg(*arquivo, selecionada->Banco, motivo));
        return;
    }
    ShowMessage(TMsgKind::Information,
                QStringLiteral("Relatório da execução %1 salvo em %2.").arg(selecionada->Id).arg(*arquivo));
}

// Fechar and the title bar's close box both arrive here.
void TFHistorico::closeEvent(QCloseEvent* event)
{
    // An undo in progress is never cut short.
    if (FEmExecucao) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// QDialog turns Escape into reject, not into a close event, so the same bar is needed here. While
// the safety copy is being made FCancelamento is still null, and Escape does nothing.
void TFHistorico::reject()
{
    // Escape during an undo does what Cancelar does.
    if (FCancelamento)
        FCancelamento->Pede();
    if (!FEmExecucao)
        QDialog::reject();
}
