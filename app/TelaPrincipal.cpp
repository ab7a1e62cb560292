#include "app/TelaPrincipal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QValidator>
#include <memory>
#include <optional>

#include "app/FileDialog.h"
#include "app/Resources.h"
#include "app/SinalRecusa.h"
#include "app/TelaConfiguracoes.h"
#include "app/TelaAjuda.h"
#include "app/TelaHistorico.h"
#include "app/TrataErros.h"
#include "controllers/ArquivoParametros.h"
#include "controllers/BancoSomenteLeitura.h"
#include "controllers/CamposParametros.h"
#include "controllers/ClassesConversaoController.h"
#include "controllers/ContagemProdutos.h"
#include "controllers/CopiaSeguranca.h"
#include "controllers/DicaCampo.h"
#include "controllers/ResumoCorrecao.h"
#include "controllers/VerificacaoValores.h"
#include "db/ApplySettings.h"
#include "db/FailureMessages.h"
#include "journal/Arranque.h"
#include "journal/DiarioExecucao.h"
#include "journal/RegistroExecucao.h"
#include "runtime/Errors.h"
#include "runtime/IniFile.h"
#include "runtime/Quantidades.h"
#include "runtime/StringList.h"
#include "runtime/Ui.h"

using KeyFilter = void (TFPrincipal::*)(QLineEdit*, char16_t&);

// One of the twenty parameter fields: its row of the parameter table (key, caption, what it
// takes), its widget and its key filter.
struct TFPrincipal::TCampo {
    const TCampoParametro* Parametro;
    QLineEdit* TFPrincipal::*Campo;
    const char* Nome;
    KeyFilter KeyPress;
};

namespace {

const int kLinhaY[] = {90, 115, 139, 163, 187, 210, 234, 258, 282, 306};
const int kRotuloX[] = {56, 328};
const int kCampoX[] = {160, 440};
const int kCampoAltura = 21;
const int kLinhasPorColuna = 10;

QFont FonteBase()
{
    QFont font;
    // Tahoma is rarely installed outside Windows; the condensed DejaVu face is the
    // closest in width, so captions still fit their places.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);   // 8 points at 96 dots per inch
    return font;
}

QFont Negrito(QFont font)
{
    font.setBold(true);
    return font;
}

QLabel* CriaRotulo(QWidget* parent, const char* name, const QString& caption, int x, int y, bool bold)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    if (bold)
        label->setFont(Negrito(label->font()));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLabel* CriaFigura(QWidget* parent, const char* name, const QString& resource, const QRect& place)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(place);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(QPixmap(resource).scaled(place.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return image;
}

// Keeps every letter of the field in upper case, whether typed or pasted.
class TMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// The numeric keypad's decimal key, whatever the layout makes it type (a full stop, a
// comma, or a sign no field takes): the decimal comma.
bool TeclaDecimal(const QKeyEvent& event)
{
    return (event.modifiers() & Qt::KeypadModifier) && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
}

// The characters a key press types, as the platform's key-press event would see them;
// empty for keys that type nothing in a field (arrows, Tab, Delete).
QString CaracteresDigitados(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab || event.key() == Qt::Key_Delete)
        return QString();
    if (TeclaDecimal(event))
        return QStringLiteral(",");
    QString text = event.text();
    // Ctrl with a letter types a control character (Ctrl+V is 22); some platforms report
    // the plain letter instead.
    const bool ctrlOnly = (event.modifiers() & Qt::ControlModifier) && !(event.modifiers() & Qt::AltModifier);
    if (ctrlOnly && text.size() == 1) {
        const char16_t c = text.at(0).unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            text = QChar(char16_t(c & 0x1F));
    }
    return text;
}

QIcon Glifo(const QString& name)
{
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/images/%1.png").arg(name)), QIcon::Normal);
    icon.addPixmap(QPixmap(QStringLiteral(":/images/%1-desabilitado.png").arg(name)), QIcon::Disabled);
    return icon;
}

}  // namespace

const std::vector<TFPrincipal::TCampo>& TFPrincipal::Campos()
{
    // In the parameter table's order, which is the window's: the left column top to
    // bottom, then the right.
    struct TEditor {
        QLineEdit* TFPrincipal::*Campo;
        const char* Nome;
        KeyFilter KeyPress;
    };
    static const TEditor editores[] = {
        {&TFPrincipal::edtCST, "edtCST", nullptr},
        {&TFPrincipal::edtCSOSN, "edtCSOSN", nullptr},
        {&TFPrincipal::edtAliqICMS, "edtAliqICMS", &TFPrincipal::edtAliqICMSKeyPress},
        {&TFPrincipal::edtBaseICMS, "edtBaseICMS", &TFPrincipal::edtBaseICMSKeyPress},
        {&TFPrincipal::edtAliqECF, "edtAliqECF", &TFPrincipal::edtAliqECFKeyPress},
        {&TFPrincipal::edtSubstTrib, "edtSubstTrib", &TFPrincipal::edtSubstTribKeyPress},
        {&TFPrincipal::edtLucroST, "edtLucroST", &TFPrincipal::edtLucroSTKeyPress},
        {&TFPrincipal::edtAliqISS, "edtAliqISS", &TFPrincipal::edtAliqISSKeyPress},
        {&TFPrincipal::edtAliqPISEnt, "edtAliqPISEnt", &TFPrincipal::edtAliqPISEntKeyPress},
        {&TFPrincipal::edtAliqPISSaida, "edtAliqPISSaida", &TFPrincipal::edtAliqPISSaidaKeyPress},
        {&TFPrincipal::edtAliqCOFINSEnt, "edtAliqCOFINSEnt", &TFPrincipal::edtAliqCOFINSEntKeyPress},
        {&TFPrincipal::edtAliqCOFINSSaida, "edtAliqCOFINSSaida", &TFPrincipal::edtAliqCOFINSSaidaKeyPress},
        {&TFPrincipal::edtCSTCOFINSEnt, "edtCSTCOFINSEnt", nullptr},
        {&TFPrincipal::edtSTCOFINSEnt, "edtSTCOFINSEnt", nullptr},
        {&TFPrincipal::edtCSTCOFINSSaida, "edtCSTCOFINSSaida", nullptr},
        {&TFPrincipal::edtSTCOFINSSaida, "edtSTCOFINSSaida", nullptr},
        {&TFPrincipal::edtCSTPISEnt, "edtCSTPISEnt", nullptr},
        {&TFPrincipal::edtSTPISEnt, "edtSTPISEnt", nullptr},
        {&TFPrincipal::edtCSTPISSaida, "edtCSTPISSaida", nullptr},
        {&TFPrincipal::edtSTPISSaida, "edtSTPISSaida", nullptr},
    };
    static_assert(std::size(editores) == std::tuple_size_v<std::decay_t<decltype(CamposParametros())>>);
    static const std::vector<TCampo> campos = [] {
        std::vector<TCampo> lista;
        for (std::size_t i = 0; i < std::size(editores); ++i)
            lista.push_back({&CamposParametros()[i], editores[i].Campo, editores[i].Nome, editores[i].KeyPress});
        return lista;
    }();
    return campos;
}

TFPrincipal::TFPrincipal(const TConnectionSettings& settings, IFileDialog& fileDialog, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ibtTransacaoOrvanta(ibdOrvanta.DefaultTransaction()),
      FFileDialog(fileDialog),
      FConfiguracao(settings)
{
    InitResources();
    setObjectName(QStringLiteral("FPrincipal"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(QStringLiteral("Ferramenta de Correção de Dados Ausentes - Detalhes de Produtos"));
    setFont(FonteBase());
    setFixedSize(633, 519);

    ApplyConnectionSettings(ibdOrvanta, settings);

    CriaCabecalho();
    CriaCampos();
    CriaRodape();
    DefineOrdemDeFoco();

    FBarra = std::make_unique<TQtGauge>(*Barra);
    FLblInfo = std::make_unique<TQtLabel>(*lblInfo);

    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    btnAbrirOrvanta->setFocus();
}

TFPrincipal::~TFPrincipal() = default;

void TFPrincipal::CriaCabecalho()
{
    pnlCabecalho = new QFrame(this);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    pnlCabecalho->setGeometry(0, 0, 633, 73);
    pnlCabecalho->setAutoFillBackground(true);
    QPalette branco = pnlCabecalho->palette();
    branco.setColor(QPalette::Window, Qt::white);
    pnlCabecalho->setPalette(branco);

    imgLogo = CriaFigura(pnlCabecalho, "imgLogo", QStringLiteral(":/images/logo.png"), QRect(1, 10, 137, 64));

    QFont titulo = Negrito(font());
    titulo.setPixelSize(15);
    QPalette bordo = palette();
    bordo.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    Label2 = CriaRotulo(pnlCabecalho, "Label2", QStringLiteral("Ferramenta de Correção de Dados  Ausentes - "), 166, 17,
                        false);
    Label3 = CriaRotulo(pnlCabecalho, "Label3", QStringLiteral("Detalhes de Produtos"), 238, 41, false);
    for (QLabel* label : {Label2, Label3}) {
        label->setFont(titulo);
        label->setPalette(bordo);
        label->adjustSize();
    }

    imgComp = CriaFigura(pnlCabecalho, "imgComp", QStringLiteral(":/images/computador.png"), QRect(503, 1, 132, 71));
}

void TFPrincipal::CriaCampos()
{
    for (std::size_t i = 0; i < Campos().size(); ++i) {
        const TCampo& campo = Campos()[i];
        const TCampoParametro& parametro = *campo.Parametro;
        const int coluna = int(i) / kLinhasPorColuna;
        const int y = kLinhaY[int(i) % kLinhasPorColuna];
        auto* rotulo = new QLabel(QString::fromUtf8(parametro.Rotulo), this);
        rotulo->setObjectName(QStringLiteral("lbl") + QLatin1String(campo.Nome + 3));
        rotulo->setFont(Negrito(font()));
        rotulo->move(kRotuloX[coluna], y + 5);
        rotulo->adjustSize();

        auto* editor = new QLineEdit(this);
        editor->setObjectName(QLatin1String(campo.Nome));
        editor->setGeometry(kCampoX[coluna], y, parametro.Largura, kCampoAltura);
        editor->setMaxLength(parametro.TamanhoMaximo);
        editor->setToolTip(FDicaCampo(parametro));
        rotulo->setToolTip(editor->toolTip());
        if (parametro.Caracteres == TCaracteresCampo::SimNao)
            editor->setValidator(new TMaiusculas(editor));
        editor->installEventFilter(this);
        rotulo->setBuddy(editor);
        this->*campo.Campo = editor;
        FCampoDoEditor.insert(editor, &campo);
        connect(editor, &QLineEdit::textChanged, this, [this, &campo](const QString& texto) {
            Lembra([&](const TMemoriaJanela& memoria) { memoria.LembraValor(QLatin1String(campo.Parametro->Chave), texto); });
        });
    }
}

QPushButton* TFPrincipal::CriaBotao(const char* name, const QString& caption, const QString& glyph, int x, int y)
{
    auto* botao = new QPushButton(glyph.isEmpty() ? QIcon() : Glifo(glyph), caption, this);
    botao->setObjectName(QLatin1String(name));
    botao->setGeometry(x, y, 83, 25);
    botao->setIconSize(QSize(16, 16));
    botao->setAutoDefault(false);
    return botao;
}

void TFPrincipal::CriaRodape()
{
    chkAtualizaProdutos = new QCheckBox(
        QStringLiteral("Lançar valores informados acima também na tabela de PRODUTOS (Ex.: CST)"), this);
    chkAtualizaProdutos->setObjectName(QStringLiteral("chkAtualizaProdutos"));
    chkAtualizaProdutos->setFont(Negrito(font()));
    chkAtualizaProdutos->setGeometry(48, 352, 489, 17);

    chkCopiaSeguranca = new QCheckBox(QStringLiteral("Fazer cópia de segurança antes de gravar"), this);
    chkCopiaSeguranca->setObjectName(QStringLiteral("chkCopiaSeguranca"));
    chkCopiaSeguranca->setFont(Negrito(font()));
    chkCopiaSeguranca->setGeometry(48, 372, 489, 17);
    chkCopiaSeguranca->setChecked(true);

    Label1 = CriaRotulo(this, "Label1", QStringLiteral("Caminho do Banco de Dados Orvanta: "), 11, 395, true);

    edtCaminhoBDDestino = new QLineEdit(this);
    edtCaminhoBDDestino->setObjectName(QStringLiteral("edtCaminhoBDDestino"));
    edtCaminhoBDDestino->setGeometry(11, 409, 516, 21);
    edtCaminhoBDDestino->setEnabled(false);

    btnAbrirOrvanta = CriaBotao("btnAbrirOrvanta", QStringLiteral("Abrir"), QStringLiteral("abrir"), 534, 406);

    lblInfo = CriaRotulo(this, "lblInfo", QString(), 8, 448, true);
    // Wide enough for the run's progress text, which changes while it runs.
    lblInfo->resize(width() - 16, lblInfo->height());

    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setGeometry(5, 465, 611, 15);
    Barra->setRange(0, 100);
    Barra->setValue(0);
    Barra->setTextVisible(false);

    btnConverter = CriaBotao("btnConverter", QStringLiteral("Converter"), QStringLiteral("converter"), 445, 486);
    btnSair = CriaBotao("btnSair", QStringLiteral("Sair"), QStringLiteral("sair"), 533, 486);
    btnHistorico = CriaBotao("btnHistorico", QStringLiteral("&Histórico"), QStringLiteral("historico"), 357, 486);
    // Left of the run's buttons, without glyphs, to fit their captions.
    btnSalvarValores = CriaBotao("btnSalvarValores", QStringLiteral("Sal&var valores..."), QString(), 5, 486);
    btnSalvarValores->setGeometry(5, 486, 100, 25);
    btnCarregarValores = CriaBotao("btnCarregarValores", QStringLiteral("Ca&rregar valores..."), QString(), 109, 486);
    btnCarregarValores->setGeometry(109, 486, 106, 25);
    btnAjuda = CriaBotao("btnAjuda", QStringLiteral("Aj&uda"), QString(), 219, 486);
    btnAjuda->setGeometry(219, 486, 46, 25);
    btnAjuda->setToolTip(QStringLiteral("O guia da ferramenta (F1)"));
    btnConfiguracoes = CriaBotao("btnConfiguracoes", QStringLiteral("Confi&gurações"), QString(), 269, 486);
    btnConfiguracoes->setGeometry(269, 486, 84, 25);
    btnConfiguracoes->setEnabled(false);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, [this] { TrataErros([this] { btnAjudaClick(btnAjuda); }); });

    connect(btnAbrirOrvanta, &QPushButton::clicked, this, [this] {
        TrataErros([this] { btnAbrirOrvantaClick(btnAbrirOrvanta); });
    });
    connect(btnConverter, &QPushButton::clicked, this, [this] {
        TrataErros([this] { btnConverterClick(btnConverter); });
        // After the outcome box, as the run's end.
        if (FFechaAoTerminar)
            close();
    });
    connect(btnSair, &QPushButton::clicked, this, [this] { TrataErros([this] { btnSairClick(btnSair); }); });
    connect(btnHistorico, &QPushButton::clicked, this,
            [this] { TrataErros([this] { btnHistoricoClick(btnHistorico); }); });
    connect(btnConfiguracoes, &QPushButton::clicked, this,
            [this] { TrataErros([this] { btnConfiguracoesClick(btnConfiguracoes); }); });
    connect(btnSalvarValores, &QPushButton::clicked, this,
            [this] { TrataErros([this] { btnSalvarValoresClick(btnSalvarValores); }); });
    connect(btnCarregarValores, &QPushButton::clicked, this,
            [this] { TrataErros([this] { btnCarregarValoresClick(btnCarregarValores); }); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TrataErros([this] { btnAjudaClick(btnAjuda); }); });
    connect(chkAtualizaProdutos, &QCheckBox::toggled, this, [this](bool marcada) {
        Lembra([&](const TMemoriaJanela& memoria) { memoria.LembraCaixa("AtualizaProdutos", marcada); });
    });
    connect(chkCopiaSeguranca, &QCheckBox::toggled, this, [this](bool marcada) {
        if (!FArquivoConfiguracoes.isEmpty())
            TrataErros([&] {
                WriteIniValue(FArquivoConfiguracoes, QStringLiteral("Janela"), QStringLiteral("CopiaSeguranca"),
                              marcada ? QStringLiteral("1") : QStringLiteral("0"));
            });
    });
}

void TFPrincipal::DefineOrdemDeFoco()
{
    const QList<QWidget*> ordem = {btnAbrirOrvanta,   btnConverter,      btnSair,           edtCSOSN,
                                   edtAliqICMS,       edtBaseICMS,       edtAliqECF,        edtSubstTrib,
                                   edtLucroST,        edtAliqISS,        edtAliqPISEnt,     edtAliqPISSaida,
                                   edtAliqCOFINSEnt,  edtAliqCOFINSSaida, edtCSTCOFINSEnt,  edtSTCOFINSEnt,
                                   edtCSTCOFINSSaida, edtSTCOFINSSaida,  edtCSTPISEnt,      edtSTPISEnt,
                                   edtCSTPISSaida,    edtSTPISSaida,     edtCST,            chkAtualizaProdutos,
                                   chkCopiaSeguranca, btnHistorico,      btnSalvarValores,  btnCarregarValores,
                                   btnAjuda,          btnConfiguracoes,  edtCaminhoBDDestino};
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

void TFPrincipal::SetArquivoConfiguracoes(const QString& Arquivo)
{
    // What is read back is not written again while it is shown.
    FArquivoConfiguracoes = QString();
    const TMemoriaJanela memoria(Arquivo);
    chkCopiaSeguranca->setChecked(memoria.Caixa("CopiaSeguranca", true));
    chkAtualizaProdutos->setChecked(memoria.Caixa("AtualizaProdutos", false));
    MostraValores(memoria.Valores());
    FArquivoConfiguracoes = Arquivo;
}

void TFPrincipal::LeConfiguracoesDe(const QString& Arquivo, const QStringList& Avisos)
{
    FConfiguracoesLidas = Arquivo;
    FAvisosMostrados = Avisos;
    btnConfiguracoes->setEnabled(!FEmExecucao);
}

void TFPrincipal::LeConfiguracoes()
{
    if (FConfiguracoesLidas.isEmpty())
        return;
    const TConfiguracoes lidas = FLeConfiguracoes(FConfiguracoesLidas);
    FConfiguracao = lidas.Conexao;
    FDiario = lidas.Diario;
    ApplyConnectionSettings(ibdOrvanta, FConfiguracao);
    for (const QString& aviso : lidas.Avisos)
        if (!FAvisosMostrados.contains(aviso))
            ShowMessage(TMsgKind::Warning, aviso);
    FAvisosMostrados = lidas.Avisos;
}

void TFPrincipal::btnConfiguracoesClick(QObject*)
{
    TFConfiguracoes configuracoes(FConfiguracoesLidas, this);
    configuracoes.exec();
}

void TFPrincipal::Lembra(const std::function<void(const TMemoriaJanela&)>& Guarda)
{
    const TMemoriaJanela memoria(FArquivoConfiguracoes);
    if (!memoria.Ativa())
        return;
    try {
        Guarda(memoria);
    } catch (const std::exception& e) {
        if (FLembrancaFalhou)
            return;
        FLembrancaFalhou = true;
        ShowMessage(TMsgKind::Warning,
                    QStringLiteral("A janela não conseguiu guardar o que foi digitado no arquivo de configurações, e "
                                   "não vai lembrar disso da próxima vez: %1")
                        .arg(ErrorText(e)));
    }
}

void TFPrincipal::MostraValores(const TStringList& Valores)
{
    for (const TCampo& campo : Campos())
        (this->*campo.Campo)->setText(Valores.Values(QLatin1String(campo.Parametro->Chave)));
}

void TFPrincipal::btnAbrirOrvantaClick(QObject*)
{
    // The dialog first: cancelled, the database open stays open, its preview shown.
    const QStringList recentes = TMemoriaJanela(FArquivoConfiguracoes).BancosRecentes();
    const std::optional<QString> arquivo =
        FFileDialog.Execute(this, FPastaInicialDoDialogo(recentes, QCoreApplication::applicationDirPath()),
                            QStringLiteral("*.FB"), QStringLiteral("*.FB"), recentes);
    if (!arquivo)
        return;
    // The preview belongs to the database being closed.
    lblInfo->clear();
    ibtTransacaoOrvanta.SetActive(false);
    ibdOrvanta.Close();
    edtCaminhoBDDestino->setText(*arquivo);
    LeConfiguracoes();
    ibdOrvanta.SetDatabaseName(*arquivo);
    try {
        ibdOrvanta.Open();
    } catch (const EDatabaseError& e) {
        const TFailureMessage falha = ExplainOpenFailure(e, ibdOrvanta);
        ShowMessage(TMsgKind::Error, falha.Text, falha.Details);
        return;
    }
    if (!ibdOrvanta.TestConnected())
        return;
    Lembra([&](const TMemoriaJanela& memoria) { memoria.LembraBanco(*arquivo); });
    MostraPrevia();
    const QString somenteLeitura = FAvisoSomenteLeitura(ibdOrvanta);
    if (!somenteLeitura.isEmpty()) {
        lblInfo->setText(somenteLeitura);
        ShowMessage(TMsgKind::Warning, somenteLeitura);
    }
}

void TFPrincipal::MostraPrevia()
{
    // The counts of the command line's count. No transaction stays open while the window
    // waits: "Converter" starts the run's own.
    const TContagemProdutos contagem = FContaEmLeituraCurta(ibdOrvanta);
    lblInfo->setText(QStringLiteral("Produtos sem detalhe: %1 de %2")
                         .arg(FNumeroComMilhar(contagem.SemDetalhe), FNumeroComMilhar(contagem.Produtos)));
}

bool TFPrincipal::FazCopiaSeguranca(const QString& Copia)
{
    const QString banco = ibdOrvanta.DatabaseName();
    // The engine tells no share done: the gauge shows that it is working.
    Barra->setRange(0, 0);
    const bool feita = FFazCopiaSeguranca(banco, Copia, FConfiguracao, *FLblInfo, false);
    FBarra->SetMax(0);
    FBarra->SetPosition(0);
    return feita;
}

void TFPrincipal::btnConverterClick(QObject*)
{
    if (VerificaCaminhoBDVazio())
        return;
    if (VerificaConexaoBD())
        return;
    // Before anything is copied or written: the values, whether the database takes
    // writes, and what the technician says to what will be written.
    if (VerificaValores())
        return;
    if (VerificaSomenteLeitura())
        return;
    QString copia;
    if (!ConfirmaCorrecao(copia))
        return;

    // Whatever the run does, also when an error escapes it, the controls come back.
    struct TReabilita {
        TFPrincipal& Tela;
        ~TReabilita()
        {
            Tela.FEmExecucao = false;
            Tela.HabilitaBotoes();
            Tela.HabDesabCampos(true);
            Tela.btnHistorico->setEnabled(true);
            Tela.btnConfiguracoes->setEnabled(!Tela.FConfiguracoesLidas.isEmpty());
            Tela.btnCarregarValores->setEnabled(true);
        }
    } reabilita{*this};
    FEmExecucao = true;
    DesabilitaBotoes();
    HabDesabCampos(false);
    btnHistorico->setEnabled(false);
    btnConfiguracoes->setEnabled(false);
    // The fields are the run's: no value set is loaded into them meanwhile.
    btnCarregarValores->setEnabled(false);

    if (!copia.isEmpty() && !FazCopiaSeguranca(copia))
        return;

    TStringList MParams;
    pCarregaParametros(MParams);
    TOpcoesCorrecao opcoes;
    const std::unique_ptr<TDiarioExecucao> diario = FLigaDiario(opcoes, FDiario, copia);
    const bool gravada = TClassesConversaoController().FEfetuaConversao(
        MParams, chkAtualizaProdutos->isChecked(), ibdOrvanta, ibtTransacaoOrvanta, *FBarra, *FLblInfo, opcoes);
    if (gravada && diario && !diario->FimRegistrado())
        ShowMessage(TMsgKind::Warning, FFimNaoRegistrado(diario->Id()));
}

void TFPrincipal::btnHistoricoClick(QObject*)
{
    if (!FDiario.Ativo) {
        ShowMessage(TMsgKind::Information, QStringLiteral("O diário de correções está desligado (Diario=0 no arquivo "
                                                          "de configurações): nenhuma execução foi guardada."));
        return;
    }
    const bool aberto = ibdOrvanta.Connected();
    TFHistorico historico(FDiario, {FConfiguracao, QString()}, aberto ? FConexaoDoBanco(ibdOrvanta.DatabaseName()) : QString(),
                          FFileDialog, this);
    historico.exec();
    // An undo changed the database: the preview looks again.
    if (historico.Reverteu() && aberto)
        MostraPrevia();
}

void TFPrincipal::btnSalvarValoresClick(QObject*)
{
    const TMemoriaJanela memoria(FArquivoConfiguracoes);
    const QString pasta = memoria.PastaValores().isEmpty() || !QDir(memoria.PastaValores()).exists()
                              ? FPastaDocumentos()
                              : memoria.PastaValores();
    const std::optional<QString> arquivo = FFileDialog.ExecuteSave(
        this, QDir(pasta).filePath(QStringLiteral("valores.txt")), QStringLiteral("Valores (*.txt)"), QStringLiteral("*.txt"));
    if (!arquivo)
        return;
    TStringList valores;
    pCarregaParametros(valores);
    // Written whole or not at all: an old file of values is never left half replaced.
    QSaveFile saida(*arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(FTextoArquivoParametros(valores)) < 0 || !saida.commit()) {
        ShowMessage(TMsgKind::Error,
                    QStringLiteral("O arquivo de valores %1 não pôde ser gravado: %2").arg(*arquivo, saida.errorString()));
        return;
    }
    Lembra([&](const TMemoriaJanela& m) { m.LembraPastaValores(QFileInfo(*arquivo).absolutePath()); });
    ShowMessage(TMsgKind::Information, QStringLiteral("Valores salvos em %1.").arg(*arquivo));
}

void TFPrincipal::btnCarregarValoresClick(QObject*)
{
    const TMemoriaJanela memoria(FArquivoConfiguracoes);
    const QString pasta = memoria.PastaValores().isEmpty() || !QDir(memoria.PastaValores()).exists()
                              ? FPastaDocumentos()
                              : memoria.PastaValores();
    const std::optional<QString> arquivo =
        FFileDialog.Execute(this, pasta, QStringLiteral("Valores (*.txt)"), QStringLiteral("*.txt"), QStringList());
    if (!arquivo)
        return;
    QHash<QString, QString> lidos;
    try {
        lidos = FLeArquivoParametros(*arquivo);
    } catch (const Exception& e) {
        // The command line's refusal, word for word; the fields keep what they held.
        ShowMessage(TMsgKind::Error, QStringLiteral("Nenhum valor foi carregado. %1").arg(e.Message()));
        return;
    }
    TStringList valores;
    for (auto it = lidos.cbegin(); it != lidos.cend(); ++it)
        valores.SetValues(it.key(), it.value());
    MostraValores(valores);
    Lembra([&](const TMemoriaJanela& m) { m.LembraPastaValores(QFileInfo(*arquivo).absolutePath()); });
    ShowMessage(TMsgKind::Information, QStringLiteral("Valores carregados de %1.").arg(*arquivo));
}

void TFPrincipal::btnAjudaClick(QObject*)
{
    PMostraGuia(this);
}

void TFPrincipal::btnSairClick(QObject*)
{
    if (ibtTransacaoOrvanta.Active())
        ibtTransacaoOrvanta.Rollback();
    close();
}

bool TFPrincipal::VerificaCaminhoBDVazio()
{
    if (!edtCaminhoBDDestino->text().isEmpty())
        return false;
    ShowMessage(TMsgKind::Warning, QStringLiteral("O caminho do banco de dados está vazio!"));
    return true;
}

bool TFPrincipal::VerificaConexaoBD()
{
    if (ibdOrvanta.TestConnected())
        return false;
    ShowMessage(TMsgKind::Warning, QStringLiteral("Não foi possível se conectar ao Banco de Dados! Verifique sua "
                                                  "conexão ou se o arquivo selecionado é válido! "));
    return true;
}

bool TFPrincipal::VerificaValores()
{
    TStringList MParams;
    pCarregaParametros(MParams);
    const std::vector<TProblemaValor> problemas = FProblemasValores(MParams, chkAtualizaProdutos->isChecked());
    if (problemas.empty())
        return false;
    QStringList linhas;
    for (const TProblemaValor& problema : problemas)
        linhas << FTextoProblema(problema);
    ShowMessage(TMsgKind::Warning,
                QStringLiteral("Nada foi gravado. Corrija estes valores:\n\n") + linhas.join(QLatin1Char('\n')));
    for (const TCampo& campo : Campos())
        if (campo.Parametro == problemas.front().Campo) {
            (this->*campo.Campo)->setFocus();
            (this->*campo.Campo)->selectAll();
        }
    return true;
}

bool TFPrincipal::VerificaSomenteLeitura()
{
    const QString aviso = FAvisoSomenteLeitura(ibdOrvanta);
    if (aviso.isEmpty())
        return false;
    ShowMessage(TMsgKind::Warning, aviso);
    return true;
}

bool TFPrincipal::ConfirmaCorrecao(QString& Copia)
{
    TStringList MParams;
    pCarregaParametros(MParams);
    // Counted again, in a snapshot of now: the preview may be old. The run then starts
    // from the same snapshot; a cancel ends it again when none was open before.
    const bool ativa = ibtTransacaoOrvanta.Active();
    ibtTransacaoOrvanta.SetActive(false);
    TPlanoCorrecao plano = FPlanoCorrecao(ibdOrvanta, MParams, chkAtualizaProdutos->isChecked());
    const QString banco = ibdOrvanta.DatabaseName();
    if (chkCopiaSeguranca->isChecked() && plano.SemDetalhe > 0)
        plano.Copia = FArquivoDaCopia(banco, FCopiaAoLado(banco, QDateTime::currentDateTime()));
    const TResumoCorrecao resumo = FResumoCorrecao(MParams, plano);
    if (!AskQuestion({QStringLiteral("Confirmar correção"), resumo.Texto, QStringLiteral("Gravar"),
                      QStringLiteral("Cancelar"), resumo.GravarPorPadrao()})) {
        if (!ativa)
            ibtTransacaoOrvanta.SetActive(false);
        return false;
    }
    Copia = plano.Copia;
    return true;
}

void TFPrincipal::DesabilitaBotoes()
{
    for (QPushButton* botao : {btnAbrirOrvanta, btnConverter, btnSair})
        botao->setEnabled(false);
}

void TFPrincipal::HabilitaBotoes()
{
    for (QPushButton* botao : {btnAbrirOrvanta, btnConverter, btnSair})
        botao->setEnabled(true);
}

void TFPrincipal::HabDesabCampos(bool Value)
{
    for (const TCampo& campo : Campos())
        (this->*campo.Campo)->setEnabled(Value);
}

void TFPrincipal::pCarregaParametros(TStringList& MParams)
{
    for (const TCampo& campo : Campos())
        MParams.SetValues(QLatin1String(campo.Parametro->Chave), (this->*campo.Campo)->text());
}

void TFPrincipal::edtAliqICMSKeyPress(QLineEdit* Sender, char16_t& Key)
{
    FiltraTecla(Sender, Key);
}

void TFPrincipal::edtBaseICMSKeyPress(QLineEdit* Sender, char16_t& Key)
{
    FiltraTecla(Sender, Key);
}

void TFPrincipal::edtAliqECFKeyPress(QLineEdit* Sender, char16_t& Key)
{
    FiltraTecla(Sender, Key);
}

void TFPrincipal::edtLucroSTKeyPress(QLineEdit* Sender, char16_t& Key)
{
    FiltraTecla(Sender, Key);
}

void TFPrincipal::edtAliqISSKeyPress(QLineEdit* Sender, char16_t& Key)
{
    FiltraTecla(Sender, Key);
}

void TFPrincipal::edtAliqPISEntKeyPress(QLineEdit* Sender, char16_t& Key)
{
    FiltraTecla(Sender, Key);
}

void TFPrincipal::edtAliqPISSaidaKeyPress(QLineEdit* Sender, char16_t& Key)
{
    FiltraTecla(Sender, Key);
}

void TFPrincipal::edtAliqCOFINSEntKeyPress(QLineEdit* Sender, char16_t& Key)
{
    FiltraTecla(Sender, Key);
}

void TFPrincipal::edtAliqCOFINSSaidaKeyPress(QLineEdit* Sender, char16_t& Key)
{
    FiltraTecla(Sender, Key);
}

void TFPrincipal::edtSubstTribKeyPress(QLineEdit* Sender, char16_t& Key)
{
    FiltraTecla(Sender, Key);
}

void TFPrincipal::FiltraTecla(QLineEdit* Sender, char16_t& Key)
{
    const TCampoParametro& parametro = *FCampoDoEditor.value(Sender)->Parametro;
    if (Key >= 32)
        Key = FCaractereDigitado(parametro, QChar(Key)).unicode();
    const bool aceito = Key < 32 ? Key == 8 || Key == 13 || Key == 27 : FAceitaCaractere(parametro, QChar(Key));
    if (!aceito)
        Key = 0;
}

bool TFPrincipal::AceitaCaractere(const TCampo& campo, char16_t& Key)
{
    // The filters only ever discard a character.
    if (campo.KeyPress)
        (this->*campo.KeyPress)(this->*campo.Campo, Key);
    if (Key == 0)
        return false;
    // A field without a filter takes no printable character its rule refuses either, as
    // the digit-only setting of the digit fields does, while control keys reach it.
    return Key < 32 || FAceitaCaractere(*campo.Parametro, QChar(Key));
}

bool TFPrincipal::eventFilter(QObject* watched, QEvent* event)
{
    const TCampo* campo = FCampoDoEditor.value(watched);
    if (!campo)
        return QWidget::eventFilter(watched, event);

    auto* editor = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress) {
        // A key with a discarded character never reaches the field, and says so.
        auto* tecla = static_cast<QKeyEvent*>(event);
        const QString digitados = CaracteresDigitados(*tecla);
        QString entram;
        for (const QChar c : digitados) {
            char16_t key = c.unicode();
            if (!AceitaCaractere(*campo, key)) {
                PSinalizaRecusa(*editor);
                return true;
            }
            entram += QChar(key);
        }
        if (entram == digitados && !TeclaDecimal(*tecla))
            return false;
        // The filter changed the character (a full stop into the comma), or the keypad
        // typed its own sign: the field gets the key of what it enters.
        QKeyEvent trocada(QEvent::KeyPress, Qt::Key_Comma, tecla->modifiers() & ~Qt::KeypadModifier, entram,
                          tecla->isAutoRepeat(), tecla->count());
        QCoreApplication::sendEvent(editor, &trocada);
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        // Dead keys and input methods deliver composed text here instead of key presses:
        // the field takes the characters it would take typed, and no others.
        auto* composicao = static_cast<QInputMethodEvent*>(event);
        QString aceitos;
        bool recusou = false;
        for (const QChar c : composicao->commitString()) {
            char16_t key = c.unicode();
            if (AceitaCaractere(*campo, key))
                aceitos += QChar(key);
            else
                recusou = true;
        }
        if (recusou)
            PSinalizaRecusa(*editor);
        if (aceitos != composicao->commitString())
            composicao->setCommitString(aceitos, composicao->replacementStart(), composicao->replacementLength());
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void TFPrincipal::closeEvent(QCloseEvent* event)
{
    // A run in progress is never cut short from the close box.
    if (FEmExecucao) {
        FFechaAoTerminar = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
