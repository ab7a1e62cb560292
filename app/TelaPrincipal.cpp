/*
 * Runs the main window: lays out its controls at fixed places, filters what is typed in the
 * parameter fields, opens the database and drives the correction. The table from Campos ties each
 * parameter to its widget and filter, and creating, loading, reading and checking the fields all
 * walk it. Long database work goes through Trabalha, which disables the controls, runs the work on
 * another thread and restores them; FEmExecucao and FCancelamento tell the rest of the window that
 * it runs and how to stop it. Closing during work only sets FFechaAoTerminar, and the click
 * handlers close the window afterwards.
 */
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
#include <QResizeEvent>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QValidator>
#include <memory>
#include <optional>
#include <utility>

#include "app/FileDialog.h"
#include "app/Resources.h"
#include "app/RotulosCaixas.h"
#include "app/SinalRecusa.h"
#include "app/TamanhoNaTela.h"
#include "app/TelaAjuda.h"
#include "app/TelaConfiguracoes.h"
#include "app/TelaHistorico.h"
#include "app/TextosExecucao.h"
#include "app/TrabalhoParalelo.h"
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
#include "db/ParadaBanco.h"
#include "journal/DiarioExecucao.h"
#include "journal/RegistroExecucao.h"
#include "runtime/Cancelamento.h"
#include "runtime/Errors.h"
#include "runtime/IniFile.h"
#include "runtime/Quantidades.h"
#include "runtime/StringList.h"
#include "runtime/Ui.h"
#include "startup/Arranque.h"

using KeyFilter = void (TFPrincipal::*)(QLineEdit*, char16_t&);
using TEditorDaJanela = QLineEdit* TFPrincipal::*;

// One of the twenty parameter fields: its row of the parameter table (key, caption, what it
// takes), its widget and its key filter.
struct TFPrincipal::TCampo {
    // Campo is a pointer to member, applied as this->*campo.Campo, so one static table serves
    // whatever window uses it. KeyPress is null where the parameter's own rule is enough.
    // Parametro points into the table of CamposParametros, and VerificaValores relies on that
    // address to find a field.
    const TCampoParametro* Parametro;
    TEditorDaJanela Campo;
    const char* Nome;
    KeyFilter KeyPress;
};

namespace {

const int kLargura = 633;  // the client area at its documented size
const int kAltura = 519;
const int kCancelarX = 533;  // under Abrir, over Sair
// CriaCampos indexes this by the remainder of kLinhasPorColuna, so the array must have that many
// entries.
const int kLinhaY[] = {90, 115, 139, 163, 187, 210, 234, 258, 282, 306};
const int kRotuloX[] = {56, 328};
const int kCampoX[] = {160, 440};
const int kCampoAltura = 21;
const int kLinhasPorColuna = 10;

// The size is in pixels because the controls stand at pixel positions: 8 points at 96 dots per
// inch are 10.67 pixels, rounded to 11. A size in points would grow with the screen's density and
// overrun the captions' places.
QFont FonteBase()
{
    QFont font;
    // Tahoma is rarely installed outside Windows; the condensed DejaVu face is the
    // closest in width, so captions still fit their places.
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);  // 8 points at 96 dots per inch
    return font;
}

QFont Negrito(QFont font)
{
    font.setBold(true);
    return font;
}

// The font is set before adjustSize, which measures the caption with it. A label whose font or
// text changes later has to be sized again by its caller.
QLabel* CriaRotulo(QWidget* parent, const char* name, const QString& caption, int x, int y, bool bold)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    // On the scrolling page a control would get the application's font, not the window's.
    label->setFont(bold ? Negrito(parent->window()->font()) : parent->window()->font());
    label->move(x, y);
    label->adjustSize();
    return label;
}

// The picture keeps its proportions, so it may fill only part of place; it then sits at the top
// left.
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
    // Rewrites the text in place and never refuses it. Which characters may enter at all is
    // decided earlier, in eventFilter.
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
    // The keypad modifier is what separates this key from the comma and full stop of the main
    // keyboard, which go through the ordinary filter.
    return (event.modifiers() & Qt::KeypadModifier) && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
}

// The characters a key press types, as the platform's key-press event would see them;
// empty for keys that type nothing in a field (arrows, Tab, Delete).
QString CaracteresDigitados(const QKeyEvent& event)
{
    // Qt gives text for these keys too, 127 for Delete for example. Taken as a typed character it
    // would be refused, and the key would stop working in the fields.
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab || event.key() == Qt::Key_Delete)
        return QString();
    if (TeclaDecimal(event))
        return QStringLiteral(",");
    QString text = event.text();
    // Ctrl with a letter types a control character (Ctrl+V is 22); some platforms report
    // the plain letter instead.
    const bool ctrlOnly = (event.modifiers() & Qt::ControlModifier) && !(event.modifiers() & Qt::AltModifier);
    // Ctrl together with Alt is left alone: that is how AltGr may arrive, and it types a real
    // character.
    if (ctrlOnly && text.size() == 1) {
        // Keeping the low five bits gives the control code for either case: v is 0x76 and V is
        // 0x56, and both give 0x16, which is 22.
        const char16_t c = text.at(0).unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            text = QChar(char16_t(c & 0x1F));
    }
    return text;
}

// A disabled button gets a picture of its own instead of one Qt derives from the normal picture.
QIcon Glifo(const QString& name)
{
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/images/%1.png").arg(name)), QIcon::Normal);
    icon.addPixmap(QPixmap(QStringLiteral(":/images/%1-desabilitado.png").arg(name)), QIcon::Disabled);
    return icon;
}

}  // namespace

// Joins the window's side of each field with its row in CamposParametros by position alone. A
// field added to one table must go in at the same position in the other, or values would be read
// and saved under another field's key.
const std::vector<TFPrincipal::TCampo>& TFPrincipal::Campos()
{
    // In the parameter table's order, which is the window's: the left column top to
    // bottom, then the right.
    struct TEditor {
        TEditorDaJanela Campo;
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
    // Catches a different number of rows at compile time; a different order it cannot see.
    static_assert(std::size(editores) == std::tuple_size_v<std::decay_t<decltype(CamposParametros())>>);
    // Built once and never changed afterwards: FCampoDoEditor and the lambdas in CriaCampos keep
    // pointers and references to its elements, which a growing vector would invalidate.
    static const std::vector<TCampo> campos = [] {
        std::vector<TCampo> lista;
        for (std::size_t i = 0; i < std::size(editores); ++i)
            lista.push_back({&CamposParametros()[i], editores[i].Campo, editores[i].Nome, editores[i].KeyPress});
        return lista;
    }();
    return campos;
}

// The order matters: the window's font comes before the controls that copy it, the controls before
// the focus chain and the progress adapters, and the fit to the screen last. The window flags
// leave out the maximise button, as the size is fixed.
TFPrincipal::TFPrincipal(const TConnectionSettings& settings, IFileDialog& fileDialog, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ibtTransacaoOrvanta(ibdOrvanta.DefaultTransaction()), FFileDialog(fileDialog), FConfiguracao(settings)
{
    InitResources();
    setObjectName(QStringLiteral("FPrincipal"));
    // Lets a style sheet paint the background, which Qt does not do by itself for a QWidget
    // subclass.
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(QStringLiteral("Ferramenta de Correção de Dados Ausentes - Detalhes de Produtos"));
    setFont(FonteBase());
    setFixedSize(kLargura, kAltura);

    // The controls stand at their places on a page of the window's size, which scrolls
    // where the screen is smaller than the window.
    scrConteudo = new QScrollArea(this);
    scrConteudo->setObjectName(QStringLiteral("scrConteudo"));
    scrConteudo->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area out of the Tab order, which belongs to the controls on the page.
    scrConteudo->setFocusPolicy(Qt::NoFocus);
    scrConteudo->setGeometry(rect());
    // Made without a parent: setWidget below gives it to the scroll area, which then owns it.
    pnlConteudo = new QWidget;
    pnlConteudo->setObjectName(QStringLiteral("pnlConteudo"));
    pnlConteudo->setFixedSize(kLargura, kAltura);
    scrConteudo->setWidget(pnlConteudo);
    // The viewport paints nothing of its own, so the window's background shows through.
    scrConteudo->viewport()->setAutoFillBackground(false);

    // Done before ApplyConnectionSettings, so that the database gets the password as
    // SenhaLidaNaJanela returns it; LeConfiguracoes keeps the same order.
    FConfiguracao.Password = SenhaLidaNaJanela(settings.Password);
    ApplyConnectionSettings(ibdOrvanta, FConfiguracao);

    CriaCabecalho();
    CriaCampos();
    CriaRodape();
    DefineOrdemDeFoco();

    // Both wrap widgets that CriaRodape has made, so they cannot come earlier.
    FBarra = std::make_unique<TQtGauge>(*Barra);
    FLblInfo = std::make_unique<TQtLabel>(*lblInfo);

    CabeNaTela();
    btnAbrirOrvanta->setFocus();
}

TFPrincipal::~TFPrincipal() = default;

// Sizes the window to the screen's free area and centres it there. With 500 pixels free in height,
// a frame 30 high and a scroll bar 15 wide, the height becomes 470 instead of 519 and the width
// 648 instead of 633, so the vertical bar does not cover the page.
void TFPrincipal::CabeNaTela()
{
    const QScreen* tela = screen();
    if (!tela)
        return;
    const QRect livre = tela->availableGeometry();
    const QSize moldura = MolduraDaJanela(*this);
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int altura = std::min(kAltura, livre.height() - moldura.height());
    // A scroll bar takes room beside the page, which the window gives it where it can.
    const int largura = std::min(kLargura + (altura < kAltura ? barra : 0), livre.width() - moldura.width());
    // Too narrow for the page, the window gets a horizontal bar as well, and its height is worked
    // out again with room for it: up to 534 with a bar of 15.
    if (largura < kLargura)
        altura = std::min(kAltura + barra, livre.height() - moldura.height());
    setFixedSize(largura, altura);
    scrConteudo->setGeometry(rect());
    // Lays the page out now, also while the window is hidden.
    QResizeEvent novoTamanho(scrConteudo->size(), scrConteudo->size());
    // Sent, not posted: the next statement reads the vertical bar's maximum, which must already
    // fit the new size.
    QCoreApplication::sendEvent(scrConteudo, &novoTamanho);
    // What cannot be seen at once is the header: the buttons stay in sight.
    scrConteudo->verticalScrollBar()->setValue(scrConteudo->verticalScrollBar()->maximum());
    // Frame included. When even that is larger than the free area, the top left corner wins over
    // the centre, so the title bar stays within reach.
    QRect lugar(QPoint(), size() + moldura);
    lugar.moveCenter(livre.center());
    lugar.moveTop(std::max(lugar.top(), livre.top()));
    lugar.moveLeft(std::max(lugar.left(), livre.left()));
    move(lugar.topLeft());
}

// The constructor has already fitted the window once, with the frame as known then. std::exchange
// returns the old flag while setting it, so the second fitting happens at the first show only.
void TFPrincipal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown the first time, the window manager's frame is known; later the user's place holds.
    if (!std::exchange(FMostrada, true))
        CabeNaTela();
}

void TFPrincipal::CriaCabecalho()
{
    pnlCabecalho = new QFrame(pnlConteudo);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    pnlCabecalho->setGeometry(0, 0, 633, 73);
    // Without this the white set in the palette below would not be painted.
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
        // CriaRotulo measured the caption with the window's font; the larger bold one needs the
        // size taken again.
        label->setFont(titulo);
        label->setPalette(bordo);
        label->adjustSize();
    }

    imgComp = CriaFigura(pnlCabecalho, "imgComp", QStringLiteral(":/images/computador.png"), QRect(503, 1, 132, 71));
}

// Makes a label and an editor per row of Campos, and registers each editor where eventFilter and
// FiltraTecla look it up.
void TFPrincipal::CriaCampos()
{
    for (std::size_t i = 0; i < Campos().size(); ++i) {
        const TCampo& campo = Campos()[i];
        const TCampoParametro& parametro = *campo.Parametro;
        // The first ten fields go left, the next ten right: index 12 gives column 1 and row 2, so
        // the editor stands at x 440, y 139.
        const int coluna = int(i) / kLinhasPorColuna;
        const int y = kLinhaY[int(i) % kLinhasPorColuna];
        auto* rotulo = new QLabel(QString::fromUtf8(parametro.Rotulo), pnlConteudo);
        // Skips the three letters "edt": edtCST gets the label lblCST.
        rotulo->setObjectName(QStringLiteral("lbl") + QLatin1String(campo.Nome + 3));
        rotulo->setFont(Negrito(font()));
        rotulo->move(kRotuloX[coluna], y + 5);
        rotulo->adjustSize();

        auto* editor = new QLineEdit(pnlConteudo);
        editor->setObjectName(QLatin1String(campo.Nome));
        editor->setGeometry(kCampoX[coluna], y, parametro.Largura, kCampoAltura);
        editor->setMaxLength(parametro.TamanhoMaximo);
        editor->setToolTip(DicaCampo(parametro));
        rotulo->setToolTip(editor->toolTip());
        // Only the yes-or-no fields turn their letters into capitals; the editor owns the
        // validator.
        if (parametro.Caracteres == TCaracteresCampo::SimNao)
            editor->setValidator(new TMaiusculas(editor));
        editor->installEventFilter(this);
        rotulo->setBuddy(editor);
        this->*campo.Campo = editor;
        // The address stays good because the list behind Campos is static and never changes.
        FCampoDoEditor.insert(editor, &campo);
        // textChanged also fires when the program sets the text, so values loaded from a file are
        // remembered like typed ones. SetArquivoConfiguracoes has to switch this off while it
        // fills the fields.
        connect(editor, &QLineEdit::textChanged, this, [this, &campo](const QString& texto) {
            Lembra([&](const TMemoriaJanela& memoria) {
                memoria.LembraValor(QLatin1String(campo.Parametro->Chave), texto);
            });
        });
    }
}

// Every button starts 83 by 25; those with longer or shorter captions get another geometry from
// CriaRodape. The event filter installed here is what makes Enter press the focused button.
QPushButton* TFPrincipal::CriaBotao(const char* name, const QString& caption, const QString& glyph, int x, int y)
{
    auto* botao = new QPushButton(glyph.isEmpty() ? QIcon() : Glifo(glyph), caption, pnlConteudo);
    botao->setObjectName(QLatin1String(name));
    // On the scrolling page it would get the application's font, which cuts the captions.
    botao->setFont(font());
    botao->setGeometry(x, y, 83, 25);
    botao->setIconSize(QSize(16, 16));
    // Enter is taken by the window (eventFilter): an auto-default button would give room
    // to a default frame and cut its caption.
    botao->setAutoDefault(false);
    botao->installEventFilter(this);
    return botao;
}

void TFPrincipal::CriaRodape()
{
    chkAtualizaProdutos = new QCheckBox(QString::fromUtf8(kRotuloAtualizaProdutos), pnlConteudo);
    chkAtualizaProdutos->setObjectName(QStringLiteral("chkAtualizaProdutos"));
    chkAtualizaProdutos->setFont(Negrito(font()));
    chkAtualizaProdutos->setGeometry(48, 352, 489, 17);

    chkCopiaSeguranca = new QCheckBox(QString::fromUtf8(kRotuloCopiaSeguranca), pnlConteudo);
    chkCopiaSeguranca->setObjectName(QStringLiteral("chkCopiaSeguranca"));
    chkCopiaSeguranca->setFont(Negrito(font()));
    chkCopiaSeguranca->setGeometry(48, 372, 489, 17);
    // Ticked before its toggled signal is connected below, so this default is not written to the
    // settings file.
    chkCopiaSeguranca->setChecked(true);

    Label1 = CriaRotulo(pnlConteudo, "Label1", QStringLiteral("Caminho do Banco de Dados Orvanta: "), 11, 395, true);

    edtCaminhoBDDestino = new QLineEdit(pnlConteudo);
    edtCaminhoBDDestino->setObjectName(QStringLiteral("edtCaminhoBDDestino"));
    edtCaminhoBDDestino->setGeometry(11, 409, 516, 21);
    // The path changes only through Abrir. It is filled in before the database is opened, so a
    // path here does not prove a connection; that is why Converter checks the two separately.
    edtCaminhoBDDestino->setEnabled(false);

    btnAbrirOrvanta = CriaBotao("btnAbrirOrvanta", QStringLiteral("&Abrir"), QStringLiteral("abrir"), 534, 406);

    lblInfo = CriaRotulo(pnlConteudo, "lblInfo", QString(), 8, 448, true);
    // Wide enough for the run's progress text, which changes while it runs, up to Cancelar.
    lblInfo->resize(kCancelarX - 5 - 8, lblInfo->height());

    Barra = new QProgressBar(pnlConteudo);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setGeometry(5, 465, 611, 15);
    Barra->setRange(0, 100);
    Barra->setValue(0);
    Barra->setTextVisible(false);

    btnConverter = CriaBotao("btnConverter", QStringLiteral("&Converter"), QStringLiteral("converter"), 445, 486);
    btnSair = CriaBotao("btnSair", QStringLiteral("&Sair"), QStringLiteral("sair"), 533, 486);
    btnHistorico = CriaBotao("btnHistorico", QStringLiteral("&Histórico"), QStringLiteral("historico"), 357, 486);
    // Beside the status line and the gauge, which show the work it stops.
    btnCancelar = CriaBotao("btnCancelar", QStringLiteral("Ca&ncelar"), QStringLiteral("sair"), kCancelarX, 436);
    // Enabled by Trabalha while there is work to stop.
    btnCancelar->setEnabled(false);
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
    // Stays off until LeConfiguracoesDe names the file to edit.
    btnConfiguracoes->setEnabled(false);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, [this] { TrataErros([this] { btnAjudaClick(btnAjuda); }); });

    // The preview's count may be running when the user asks to leave. closeEvent refused then, so
    // the window is closed here, once the work is over and the controls are back.
    connect(btnAbrirOrvanta, &QPushButton::clicked, this, [this] {
        TrataErros([this] { btnAbrirOrvantaClick(btnAbrirOrvanta); });
        if (FFechaAoTerminar)
            close();
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(btnCancelar); });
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
    // Written directly rather than through Lembra, so a failure goes to TrataErros and not to
    // Lembra's single warning. An empty path means there is no file yet, or that it is just being
    // read.
    connect(chkCopiaSeguranca, &QCheckBox::toggled, this, [this](bool marcada) {
        if (!FArquivoConfiguracoes.isEmpty())
            TrataErros([&] {
                WriteIniValue(FArquivoConfiguracoes, QStringLiteral("Janela"), QStringLiteral("CopiaSeguranca"),
                              marcada ? QStringLiteral("1") : QStringLiteral("0"));
            });
    });
}

// Each control is chained to the one before it. The order starts at the three main buttons and is
// not that of the screen: edtCST comes after the other fields.
void TFPrincipal::DefineOrdemDeFoco()
{
    const QList<QWidget*> ordem = {btnAbrirOrvanta,    btnConverter,       btnSair,          edtCSOSN,
                                   edtAliqICMS,        edtBaseICMS,        edtAliqECF,       edtSubstTrib,
                                   edtLucroST,         edtAliqISS,         edtAliqPISEnt,    edtAliqPISSaida,
                                   edtAliqCOFINSEnt,   edtAliqCOFINSSaida, edtCSTCOFINSEnt,  edtSTCOFINSEnt,
                                   edtCSTCOFINSSaida,  edtSTCOFINSSaida,   edtCSTPISEnt,     edtSTPISEnt,
                                   edtCSTPISSaida,     edtSTPISSaida,      edtCST,           chkAtualizaProdutos,
                                   chkCopiaSeguranca,  btnHistorico,       btnCancelar,      btnSalvarValores,
                                   btnCarregarValores, btnAjuda,           btnConfiguracoes, edtCaminhoBDDestino};
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

// Filling the boxes and fields fires their change signals, whose handlers all look at
// FArquivoConfiguracoes. It must be empty until the last value is shown, and is set only then.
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

// Only notes the file and the warnings its first reading gave; the file is read again by
// LeConfiguracoes, at the next Abrir. When called during work, the button waits for Trabalha to
// enable it.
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
    // The leading :: picks the free function; without it this method would be meant.
    const TConfiguracoes lidas = ::LeConfiguracoes(FConfiguracoesLidas);
    FConfiguracao = lidas.Conexao;
    FConfiguracao.Password = SenhaLidaNaJanela(lidas.Conexao.Password);
    FDiario = lidas.Diario;
    FTipoCopia = lidas.Copia;
    ApplyConnectionSettings(ibdOrvanta, FConfiguracao);
    for (const QString& aviso : lidas.Avisos)
        if (!FAvisosMostrados.contains(aviso))
            ShowMessage(TMsgKind::Warning, aviso);
    // The list is replaced, not added to: a warning seen last time is not repeated, but one that
    // went away and came back is shown again.
    FAvisosMostrados = lidas.Avisos;
}

// The dialog's result is not looked at. What it saved takes effect when the next Abrir reads the
// file again.
void TFPrincipal::btnConfiguracoesClick(QObject*)
{
    TFConfiguracoes configuracoes(FConfiguracoesLidas, this);
    configuracoes.exec();
}

// The way the fields and most choices reach the settings file. Remembering is a convenience, so a
// failure must not stop the action that caused it: the exception ends here.
void TFPrincipal::Lembra(const std::function<void(const TMemoriaJanela&)>& Guarda)
{
    const TMemoriaJanela memoria(FArquivoConfiguracoes);
    if (!memoria.Ativa())
        return;
    try {
        Guarda(memoria);
    } catch (const std::exception& e) {
        // Told once per window: the fields call this at every change of text, and each keystroke
        // would otherwise bring up a box.
        if (FLembrancaFalhou)
            return;
        FLembrancaFalhou = true;
        ShowMessage(TMsgKind::Warning,
                    QStringLiteral("A janela não conseguiu guardar o que foi digitado no arquivo de configurações, e "
                                   "não vai lembrar disso da próxima vez: %1")
                        .arg(ErrorText(e)));
    }
}

// Goes through the whole table, so every field is set, also one whose key Valores does not have.
void TFPrincipal::MostraValores(const TStringList& Valores)
{
    for (const TCampo& campo : Campos())
        (this->*campo.Campo)->setText(Valores.Values(QLatin1String(campo.Parametro->Chave)));
}

// Closes the open database, then reads the settings and opens the chosen one. After a failed open
// the path stays in its field while nothing is connected.
void TFPrincipal::btnAbrirOrvantaClick(QObject*)
{
    // The dialog first: cancelled, the database open stays open, its preview shown.
    const QStringList recentes = TMemoriaJanela(FArquivoConfiguracoes).BancosRecentes();
    const std::optional<QString> arquivo =
        FFileDialog.Execute(this, PastaInicialDoDialogo(recentes, QCoreApplication::applicationDirPath()),
                            QStringLiteral("*.FB"), QStringLiteral("*.FB"), recentes);
    if (!arquivo)
        return;
    // The preview belongs to the database being closed.
    lblInfo->clear();
    // The transaction ends before the connection that carries it is closed.
    ibtTransacaoOrvanta.SetActive(false);
    ibdOrvanta.Close();
    edtCaminhoBDDestino->setText(*arquivo);
    // Between closing and opening, so that the user, password and character set saved meanwhile
    // apply to this connection.
    LeConfiguracoes();
    ibdOrvanta.SetDatabaseName(*arquivo);
    // Only database errors are explained here; others go on to TrataErros around the click.
    try {
        ibdOrvanta.Open();
    } catch (const EDatabaseError& e) {
        const TFailureMessage falha = ExplainOpenFailure(e, ibdOrvanta);
        ShowMessage(TMsgKind::Error, falha.Text, falha.Details);
        return;
    }
    if (!ibdOrvanta.TestConnected())
        return;
    // Only a database that did open joins the recent ones.
    Lembra([&](const TMemoriaJanela& memoria) { memoria.LembraBanco(*arquivo); });
    MostraPrevia();
    // Checked after the preview so that its text replaces the counts on the status line. Converter
    // asks the same again and refuses.
    const QString somenteLeitura = AvisoSomenteLeitura(ibdOrvanta);
    if (!somenteLeitura.isEmpty()) {
        lblInfo->setText(somenteLeitura);
        ShowMessage(TMsgKind::Warning, somenteLeitura);
    }
}

// Antes is what the status line already has to say, such as a run's outcome; it is empty when a
// database has just been opened. It survives a count that fails.
void TFPrincipal::MostraPrevia(const QString& Antes)
{
    // The counts of the command line's count. No transaction stays open while the window
    // waits: "Converter" starts the run's own.
    TContagemProdutos contagem;
    bool contados = false;
    bool cancelada = false;
    try {
        // The lambda writes the three locals from the worker's thread; they are read only after
        // Trabalha has returned.
        Trabalha([&](TAndamentoParalelo&, TCancelamento& cancelamento) {
            try {
                // Ties the cancel request to this database only for as long as the count lasts.
                const TParadaBanco parada(ibdOrvanta, &cancelamento);
                contagem = ContaEmLeituraCurta(ibdOrvanta);
                contados = true;
            } catch (const std::exception&) {
                // Stopped by Cancelar: the line says only what is known.
                if (!cancelamento.Pedido())
                    throw;
                // An exception counts as a cancel only when one was asked for; a real failure was
                // thrown on above.
                cancelada = true;
            }
        });
    } catch (const std::exception&) {
        lblInfo->setText(Antes);
        // After a run its box has said what happened; a connection lost by then is told
        // at the next "Converter".
        if (Antes.isEmpty())
            throw;
        return;
    }
    const QString previa = contados    ? TextoPrevia(contagem.SemDetalhe, contagem.Produtos)
                           : cancelada ? TextoPreviaCancelada()
                                       : QString();
    // With both texts, "A" and "B" become "A B."; when either is empty the other is shown as it
    // is, without the added space and full stop.
    lblInfo->setText(Antes.isEmpty() || previa.isEmpty() ? Antes + previa
                                                         : Antes + QLatin1Char(' ') + previa + QLatin1Char('.'));
}

// Runs Trabalho on another thread and returns when it has ended, while the window goes on
// answering. Trabalho must not touch widgets directly: it reports through andamento, or goes
// through NaJanela. Its exceptions come out here, and callers such as btnConverterClick catch
// them.
void TFPrincipal::Trabalha(const std::function<void(TAndamentoParalelo&, TCancelamento&)>& Trabalho)
{
    TCancelamento cancelamento;
    TAndamentoParalelo andamento(ibtTransacaoOrvanta.LockTimeout());
    // Starts from what the window shows now, so that the first Aplica does not wipe the gauge and
    // the caption.
    andamento.SetMax(FBarra->Max());
    andamento.SetPosition(FBarra->Position());
    andamento.SetCaption(FLblInfo->Caption());
    // Whatever the work does, also when an error escapes it, the controls come back.
    struct TLibera {
        // Declared after cancelamento, so it clears FCancelamento before that object is destroyed.
        TFPrincipal& Tela;
        ~TLibera()
        {
            Tela.FCancelamento = nullptr;
            Tela.btnCancelar->setEnabled(false);
            Tela.FEmExecucao = false;
            Tela.HabilitaBotoes();
            Tela.HabDesabCampos(true);
            Tela.btnHistorico->setEnabled(true);
            Tela.btnCarregarValores->setEnabled(true);
            Tela.btnConfiguracoes->setEnabled(!Tela.FConfiguracoesLidas.isEmpty());
        }
    } libera{*this};
    // Salvar valores and Ajuda stay enabled: they take nothing away from the work.
    FEmExecucao = true;
    DesabilitaBotoes();
    HabDesabCampos(false);
    btnHistorico->setEnabled(false);
    // The fields are the work's: no value set is loaded into them meanwhile.
    btnCarregarValores->setEnabled(false);
    btnConfiguracoes->setEnabled(false);
    FCancelamento = &cancelamento;
    btnCancelar->setEnabled(true);
    ExecutaEmParalelo([&] { Trabalho(andamento, cancelamento); }, [&] { andamento.Aplica(*FBarra, *FLblInfo); },
                      &cancelamento);
}

// Called on the worker's thread, hence NaJanela for each change to the gauge. Returns false when
// the copy failed; a cancel comes out as an exception.
bool TFPrincipal::FazCopiaSeguranca(const QString& Copia, TAndamentoParalelo& Andamento, TCancelamento& Cancelamento)
{
    const QString banco = ibdOrvanta.DatabaseName();
    // gbak tells no share done: the gauge shows that it is working.
    NaJanela([this] { Barra->setRange(0, 0); });
    bool feita = false;
    try {
        feita = ::FazCopiaSeguranca(banco, Copia, FConfiguracao, Andamento, false, &Andamento, &Cancelamento);
    } catch (...) {
        // The busy gauge has to be ended on this way out too, before the exception goes on.
        NaJanela([this] { FBarra->SetMax(0); });
        throw;
    }
    NaJanela([this] { FBarra->SetMax(0); });
    return feita;
}

// Checks, asks, copies, corrects, tells the outcome and counts again, in that order. The Verifica
// methods return true to stop, having already told why, while ConfirmaCorrecao returns true to go
// on.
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

    // Fields and boxes are read here, on the window's thread; the worker gets only the values.
    TStringList MParams;
    pCarregaParametros(MParams);
    const bool atualiza = chkAtualizaProdutos->isChecked();
    const bool fazCopia = !copia.isEmpty();
    // True from the start when no copy is wanted. Otherwise the worker sets it inside its
    // condition, and a false ends the work before the correction.
    bool copiada = !fazCopia;
    bool cancelada = false;
    std::unique_ptr<TDiarioExecucao> diario;
    std::optional<TResultadoCorrecao> resultado;
    try {
        Trabalha([&](TAndamentoParalelo& andamento, TCancelamento& cancelamento) {
            // The confirmation left no copy to take of a database the run will not write to.
            if (fazCopia && !(copiada = FazCopiaSeguranca(copia, andamento, cancelamento)))
                return;
            TOpcoesCorrecao opcoes;
            opcoes.Cancelamento = &cancelamento;
            opcoes.EmEscrita = &andamento;
            // Takes opcoes before ExecutaCorrecao uses them. The journal object lives outside the
            // lambda because its number and its end are asked for after the work; it may be null.
            diario = LigaDiario(opcoes, FDiario, copia);
            resultado = TClassesConversaoController().ExecutaCorrecao(MParams, atualiza, ibdOrvanta,
                                                                      ibtTransacaoOrvanta, andamento, andamento,
                                                                      opcoes);
            // A request that came too late does not count: when the correction was concluded, it
            // is reported as done.
            cancelada = cancelamento.Pedido() && !resultado->Concluida;
        });
    } catch (const ECancelamento&) {
        // The backup was stopped before the run began.
        cancelada = true;
    }

    // Four outcomes follow: cancelled, written, failed with a message of its own, or no result at
    // all because the backup failed.
    const bool gravada = resultado && resultado->Concluida;
    if (cancelada)
        ShowMessage(TMsgKind::Warning, TextoNadaGravado(true));
    else if (resultado && gravada)
        ShowMessage(TMsgKind::Information,
                    TextoSucesso(resultado->Contagem.Detalhes, diario ? diario->Id() : 0, copiada ? copia : QString()));
    else if (resultado)
        ShowMessage(TMsgKind::Error, resultado->Mensagem, resultado->Detalhes);
    // The box closed, the gauge leaves the progress it showed.
    FBarra->SetPosition(0);
    FBarra->SetMax(0);
    if (gravada && diario && !diario->FimRegistrado())
        ShowMessage(TMsgKind::Warning, FimNaoRegistrado(diario->Id(), PalavrasJanela()));
    // The only case in which neither a result nor a cancel exists.
    if (!resultado && !cancelada) {
        // The backup failed, and said so: nothing was started.
        lblInfo->setText(QStringLiteral("Nada foi gravado."));
        return;
    }
    const QString feito = gravada ? TextoCorrigidos(resultado->Contagem.Detalhes, diario ? diario->Id() : 0)
                                  : TextoNadaGravado(cancelada);
    lblInfo->setText(feito);
    // No new count when the user has asked to leave; the click handler closes the window next.
    if (!FFechaAoTerminar)
        MostraPrevia(feito);
}

// Shared by the button and the Escape key. FCancelamento is null when nothing runs, and the call
// then does nothing.
void TFPrincipal::btnCancelarClick(QObject*)
{
    if (FCancelamento)
        FCancelamento->Pede();
}

void TFPrincipal::btnHistoricoClick(QObject*)
{
    if (!FDiario.Ativo) {
        ShowMessage(TMsgKind::Information, QStringLiteral("O diário de correções está desligado (Diario=0 no arquivo "
                                                          "de configurações): nenhuma execução foi guardada."));
        return;
    }
    // With a database open the history shows only its runs; with none, the runs of every database.
    const bool aberto = ibdOrvanta.Connected();
    TFHistorico historico(FDiario, {FConfiguracao, QString()},
                          aberto ? ConexaoDoBanco(ibdOrvanta.DatabaseName()) : QString(), FFileDialog, this);
    // The backup box of this window also decides whether an undo takes a copy first, and of the
    // same kind.
    if (chkCopiaSeguranca->isChecked())
        historico.SetCopiaAntes(FTipoCopia);
    historico.exec();
    // An undo changed the database: the preview looks again.
    if (historico.Reverteu() && aberto)
        MostraPrevia();
}

void TFPrincipal::btnSalvarValoresClick(QObject*)
{
    const TMemoriaJanela memoria(FArquivoConfiguracoes);
    // The folder used last time, unless none is known or it no longer exists.
    const QString pasta = memoria.PastaValores().isEmpty() || !QDir(memoria.PastaValores()).exists()
                              ? PastaDocumentos()
                              : memoria.PastaValores();
    const std::optional<QString> arquivo =
        FFileDialog.ExecuteSave(this, QDir(pasta).filePath(QStringLiteral("valores.txt")),
                                QStringLiteral("Valores (*.txt)"), QStringLiteral("*.txt"));
    if (!arquivo)
        return;
    TStringList valores;
    pCarregaParametros(valores);
    // Written whole or not at all: an old file of values is never left half replaced.
    QSaveFile saida(*arquivo);
    // The conditions stop at the first failure, and errorString tells which it was. Only commit
    // puts the new file in the old one's place.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(TextoArquivoParametros(valores)) < 0 || !saida.commit()) {
        ShowMessage(TMsgKind::Error, QStringLiteral("O arquivo de valores %1 não pôde ser gravado: %2")
                                         .arg(*arquivo, saida.errorString()));
        return;
    }
    Lembra([&](const TMemoriaJanela& m) { m.LembraPastaValores(QFileInfo(*arquivo).absolutePath()); });
    ShowMessage(TMsgKind::Information, QStringLiteral("Valores salvos em %1.").arg(*arquivo));
}

void TFPrincipal::btnCarregarValoresClick(QObject*)
{
    const TMemoriaJanela memoria(FArquivoConfiguracoes);
    const QString pasta = memoria.PastaValores().isEmpty() || !QDir(memoria.PastaValores()).exists()
                              ? PastaDocumentos()
                              : memoria.PastaValores();
    const std::optional<QString> arquivo = FFileDialog.Execute(this, pasta, QStringLiteral("Valores (*.txt)"),
                                                               QStringLiteral("*.txt"), QStringList());
    if (!arquivo)
        return;
    // Read whole before any field is touched, so a refused file cannot leave the window half
    // filled.
    QHash<QString, QString> lidos;
    try {
        lidos = LeArquivoParametros(*arquivo);
    } catch (const Exception& e) {
        // The command line's refusal, word for word; the fields keep what they held.
        ShowMessage(TMsgKind::Error, QStringLiteral("Nenhum valor foi carregado. %1").arg(e.Message()));
        return;
    }
    TStringList valores;
    // The hash has no order, which does not matter: MostraValores looks each value up by its key.
    for (auto it = lidos.cbegin(); it != lidos.cend(); ++it)
        valores.SetValues(it.key(), it.value());
    // Setting the texts also fires textChanged, so the loaded values are remembered for the next
    // start.
    MostraValores(valores);
    Lembra([&](const TMemoriaJanela& m) { m.LembraPastaValores(QFileInfo(*arquivo).absolutePath()); });
    ShowMessage(TMsgKind::Information, QStringLiteral("Valores carregados de %1.").arg(*arquivo));
}

void TFPrincipal::btnAjudaClick(QObject*)
{
    MostraGuia(this);
}

void TFPrincipal::btnSairClick(QObject*)
{
    // Nothing left open is committed by leaving. close then goes through closeEvent like the close
    // box.
    if (ibtTransacaoOrvanta.Active())
        ibtTransacaoOrvanta.Rollback();
    close();
}

// Returns true when something is wrong, having told the user, as the other Verifica methods do.
bool TFPrincipal::VerificaCaminhoBDVazio()
{
    if (!edtCaminhoBDDestino->text().isEmpty())
        return false;
    ShowMessage(TMsgKind::Warning, QStringLiteral("O caminho do banco de dados está vazio!"));
    return true;
}

// Asks the connection itself, since a path in the field may belong to a failed open or to a
// connection lost since.
bool TFPrincipal::VerificaConexaoBD()
{
    if (ibdOrvanta.TestConnected())
        return false;
    ShowMessage(TMsgKind::Warning, QStringLiteral("Não foi possível se conectar ao Banco de Dados! Verifique sua "
                                                  "conexão ou se o arquivo selecionado é válido! "));
    return true;
}

// Lists all the problems in one box, then takes the user to the first. Whether products are
// updated is passed along, as it is part of what ProblemasValores judges.
bool TFPrincipal::VerificaValores()
{
    TStringList MParams;
    pCarregaParametros(MParams);
    const std::vector<TProblemaValor> problemas = ProblemasValores(MParams, chkAtualizaProdutos->isChecked());
    if (problemas.empty())
        return false;
    QStringList linhas;
    for (const TProblemaValor& problema : problemas)
        linhas << TextoProblema(problema);
    ShowMessage(TMsgKind::Warning,
                QStringLiteral("Nada foi gravado. Corrija estes valores:\n\n") + linhas.join(QLatin1Char('\n')));
    // Fields are matched by the address of their row in the parameter table, not by name.
    for (const TCampo& campo : Campos())
        if (campo.Parametro == problemas.front().Campo) {
            (this->*campo.Campo)->setFocus();
            (this->*campo.Campo)->selectAll();
        }
    return true;
}

bool TFPrincipal::VerificaSomenteLeitura()
{
    const QString aviso = AvisoSomenteLeitura(ibdOrvanta);
    if (aviso.isEmpty())
        return false;
    ShowMessage(TMsgKind::Warning, aviso);
    return true;
}

// Counts what would be written, shows it and asks. Copia is set only on a yes, and stays empty
// when there is no copy to take.
bool TFPrincipal::ConfirmaCorrecao(QString& Copia)
{
    TStringList MParams;
    pCarregaParametros(MParams);
    const bool atualiza = chkAtualizaProdutos->isChecked();
    // Counted again now, off the window's thread: the preview may be old.
    TPlanoCorrecao plano;
    bool contado = false;
    Trabalha([&](TAndamentoParalelo&, TCancelamento& cancelamento) {
        try {
            const TParadaBanco parada(ibdOrvanta, &cancelamento);
            plano = PlanoCorrecao(ibdOrvanta, MParams, atualiza);
            contado = true;
        } catch (const std::exception&) {
            // Stopped by Cancelar: nothing is asked, nothing done.
            if (!cancelamento.Pedido())
                throw;
        }
    });
    // Stopped by Cancelar, or by the close box's "Cancelar e sair": nothing is asked.
    if (!contado || FFechaAoTerminar) {
        // Also reached when the count did finish but the user chose to leave while it ran.
        ShowMessage(TMsgKind::Warning, TextoNadaGravado(true));
        return false;
    }
    const QString banco = ibdOrvanta.DatabaseName();
    // Without products lacking a detail no copy is planned, even with the box ticked. Its name,
    // which carries the present time, is settled here so that the question shows the very file the
    // run will write.
    if (chkCopiaSeguranca->isChecked() && plano.SemDetalhe > 0)
        plano.Copia = ArquivoDaCopia(banco, CopiaAoLado(banco, QDateTime::currentDateTime(), FTipoCopia));
    // The summary also decides which button is the default, through GravarPorPadrao.
    const TResumoCorrecao resumo = ResumoCorrecao(MParams, plano);
    if (!AskQuestion({QStringLiteral("Confirmar correção"), resumo.Texto, QStringLiteral("Gravar"),
                      QStringLiteral("Cancelar"), resumo.GravarPorPadrao()}))
        return false;
    Copia = plano.Copia;
    return true;
}

// The three buttons that would open, convert or leave in the middle of work. Trabalha handles the
// others itself.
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

// Uses the same keys as MostraValores, so what is saved can be loaded back. It reads widgets and
// must therefore run on the window's thread.
void TFPrincipal::pCarregaParametros(TStringList& MParams)
{
    for (const TCampo& campo : Campos())
        MParams.SetValues(QLatin1String(campo.Parametro->Chave), (this->*campo.Campo)->text());
}

// The ten KeyPress methods do the same and differ only in the field that names them in Campos.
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

// Key goes in as typed and comes out as what the field should get, or 0 to discard it. Sender must
// be one of the editors CriaCampos registered, as its entry is used without a check.
void TFPrincipal::FiltraTecla(QLineEdit* Sender, char16_t& Key)
{
    const TCampoParametro& parametro = *FCampoDoEditor.value(Sender)->Parametro;
    // May put another character in place of the typed one, which is then the one judged below.
    if (Key >= 32)
        Key = CaractereDigitado(parametro, QChar(Key)).unicode();
    // Below 32 only Backspace (8), Enter (13) and Escape (27) pass, so Ctrl+V, which is 22, is
    // refused in a field with a filter.
    const bool aceito = Key < 32 ? Key == 8 || Key == 13 || Key == 27 : ::AceitaCaractere(parametro, QChar(Key));
    if (!aceito)
        Key = 0;
}

// Callers must go on with Key as it is after the call, since a filter may have replaced it.
bool TFPrincipal::AceitaCaractere(const TCampo& campo, char16_t& Key)
{
    // The filters only ever discard a character.
    if (campo.KeyPress)
        (this->*campo.KeyPress)(this->*campo.Campo, Key);
    if (Key == 0)
        return false;
    // A field without a filter takes no printable character its rule refuses either, as
    // the digit-only setting of the digit fields does, while control keys reach it.
    return Key < 32 || ::AceitaCaractere(*campo.Parametro, QChar(Key));
}

// Sees the events of the buttons and the parameter fields before they do. Returning true keeps an
// event from its widget; false lets it through.
bool TFPrincipal::eventFilter(QObject* watched, QEvent* event)
{
    // Enter presses the button that has the focus, as Space does.
    if (auto* botao = qobject_cast<QPushButton*>(watched); botao && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            botao->click();
            return true;
        }
    }
    // Null for the buttons, whose other events take the normal way.
    const TCampo* campo = FCampoDoEditor.value(watched);
    if (!campo)
        return QWidget::eventFilter(watched, event);

    auto* editor = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress) {
        // A key with a discarded character never reaches the field, and says so.
        auto* tecla = static_cast<QKeyEvent*>(event);
        const QString digitados = CaracteresDigitados(*tecla);
        QString entram;
        // All or nothing: one refused character drops the whole key press. Keys that type nothing
        // skip the loop and pass, as both strings are empty.
        for (const QChar c : digitados) {
            char16_t key = c.unicode();
            if (!AceitaCaractere(*campo, key)) {
                SinalizaRecusa(*editor);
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
        // This event comes back through this very filter. It carries the comma and no keypad
        // modifier, so it is now equal to what it types and passes; with the modifier kept, it
        // would be replaced again without end.
        QCoreApplication::sendEvent(editor, &trocada);
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        // Dead keys and input methods deliver composed text here instead of key presses:
        // the field takes the characters it would take typed, and no others.
        auto* composicao = static_cast<QInputMethodEvent*>(event);
        // Unlike a key press, composed text is taken in part: "1a2" committed to a field of digits
        // leaves "12".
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
            SinalizaRecusa(*editor);
        // The range to replace is kept as it was. The event goes on even with nothing left in it,
        // so that the field can end the composition.
        if (aceitos != composicao->commitString())
            composicao->setCommitString(aceitos, composicao->replacementStart(), composicao->replacementLength());
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void TFPrincipal::closeEvent(QCloseEvent* event)
{
    // Work in progress is never cut short from the close box without asking.
    if (FEmExecucao) {
        // Refused in any case while work runs, whatever the answer below: the window closes from
        // the click handler when the work has ended.
        event->ignore();
        // Once leaving is settled, further clicks on the close box do not ask again.
        if (FCancelamento && !FFechaAoTerminar
            && AskMessage(TMsgKind::Warning,
                          QStringLiteral("O programa está trabalhando no banco de dados. Cancelar o trabalho e sair? "
                                         "Nada dele será gravado."),
                          QStringLiteral("Cancelar e sair"), QStringLiteral("Continuar"))) {
            FFechaAoTerminar = true;
            // Looked at again, because the question box let other events run.
            if (FCancelamento)
                FCancelamento->Pede();
        }
        return;
    }
    QWidget::closeEvent(event);
}

// During work the fields and main buttons are disabled, yet Escape still reaches the window here.
// With nothing running it is taken and has no effect.
void TFPrincipal::keyPressEvent(QKeyEvent* event)
{
    // Escape does what Cancelar does, while work runs.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnCancelarClick(btnCancelar);
        return;
    }

    QWidget::keyPressEvent(event);
}
