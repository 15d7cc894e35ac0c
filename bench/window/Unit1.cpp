/*
 * Builds the bench's main window in two stages and then routes its events. The constructor creates
 * the controller, the command registry and all visible widgets, and shows the splash; the dialogs
 * that belong to the window come only with the first paint, in FormPaint. An event filter on the
 * schematic area supplies that paint as well as the moves and resizes the window reacts to. Tool
 * tips, dialog descriptions and status panel 2 hold the same texts and must stay equal, because
 * SetHint compares them. Pointers to the dialogs are kept both here and in Forms(), and the
 * destructor clears the shared ones.
 */
#include "Unit1.h"

#include "AllocationFailure.h"
#include "Comfun.h"
#include "CommandRegistry.h"
#include "DiagramIncreaseUnit.h"
#include "Forms.h"
#include "Glyphs.h"
#include "HelloUnit.h"
#include "ImageControl.h"
#include "Messages.h"
#include "Random31.h"
#include "Schematic.h"
#include "ScreenCursor.h"
#include "UnitAmplifier.h"
#include "UnitGenerator.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitTurn.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <new>

namespace {

// Also serves as a state: Image1MouseMove compares panel 2 with this text to see whether there is
// anything to write.
const QString NothingSelected = QStringLiteral("Элемент не выбран");
const QString StateReady = QStringLiteral("Готово");
// These two texts are used twice, as the first hints of images 15 and 16 and as the titles
// FormPaint gives the indicator dialogs.
const QString IpvIndicatorHint = QStringLiteral("Индикатор ИПВ");
const QString RmsIndicatorHint = QStringLiteral("Индикатор СКО");

// Hints of Image2 … Image16 at start.
QString initialHint(int imageNumber)
{
    // Images 2 … 11 stand for generators 1 … 10, so Image2 gives Г1 and Image11 gives Г10. Arrays
    // of generators count from zero and use the image number minus 2.
    if (imageNumber >= 2 && imageNumber <= 11)
        return QStringLiteral("Генератор Г%1: выключен").arg(imageNumber - 1);
    // The values written into these texts equal what Gain(), Level() and Interval() return while
    // their dialogs do not exist (1, 0 and 0.1); a change on one side needs the same change on the
    // other.
    switch (imageNumber) {
    case 12:
        return QStringLiteral("Усилитель: коэффициент усиления 1");
    case 13:
        return QStringLiteral("Измеритель плотности вероятности: уровень 0; интервал 0,1");
    case 14:
        return QStringLiteral("Осциллограф");
    case 15:
        return IpvIndicatorHint;
    case 16:
        return RmsIndicatorHint;
    default:
        return {};
    }
}

// Takes a zero-based index: 0 gives Г1, 9 gives Г10. The wording has to match initialHint, see
// FormPaint.
QString generatorCaption(int index)
{
    return QStringLiteral("Генератор Г%1").arg(index + 1);
}

// Works on a copy of the widget's own palette, so the roles other than Window and Base keep their
// colours.
QPalette whitePalette(QPalette palette)
{
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    return palette;
}

// The hint becomes both tool tip and button text; IconOnly keeps the text from being drawn. The
// caller connects the click.
QToolButton *toolButton(QToolBar *bar, const char *name, const QIcon &icon, const QString &hint)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setText(hint);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFixedWidth(27);
    bar->addWidget(button);
    return button;
}

// QToolBar offers separators but no gap of a chosen width, so an empty widget of fixed width takes
// the place.
void addSpace(QToolBar *bar, int width)
{
    auto *space = new QWidget(bar);
    space->setFixedWidth(width);
    bar->addWidget(space);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Исследование случайных сигналов"));
    resize(1004, 579);

    m_controller = new TBenchController(this);
    // From here on the controller can ask this window for the gain, level, interval, decimals and
    // seed, which is why those getters must answer even before a dialog exists.
    m_controller->SetInstruments(this);
    m_commands = new TCommandRegistry(*this, *m_controller);
    // Lets the registry have the dialogs created without waiting for a paint. It goes through
    // FormPaint, so whichever of the two comes first does the work and the other finds it done.
    m_commands->SetWindowsCreator([this] {
        if (m_firstPaint)
            FormPaint();
    });
    // The order matters: the tool bar attaches PopupMenuScale, which createMenus makes, and
    // connectDialogCommands needs the menu items, the images and SpeedButton5 to exist, since
    // connecting a null sender has no effect.
    createMenus();
    createToolBar();
    createSchematic();
    createStatusBar();
    connectDialogCommands();
    connectController();

    m_zoomM = 1;
    m_zoomD = 1;
    m_firstPaint = true;
    SeedRandom31FromClock();
    // These defaults hold until the first paint; createFirstPaintWindows resets each generator
    // again before its dialog gets it, so values written in between do not last.
    for (TGenerator &generator : Bench().Generators)
        generator = TGenerator();
    // The starting length; N24Click replaces it with the settings dialog's N when that dialog
    // reports a change.
    Bench().RealizationLength = 50000;

    FormCreate();
}

TForm1::~TForm1()
{
    // A QPointer turns null when its object is destroyed elsewhere, and deleting null does
    // nothing, so a splash that is already gone needs no test.
    delete m_helloForm;
    // Clears just the entries createFirstPaintWindows fills, so that code reading Forms() after
    // this window finds null instead of a dialog that went with it.
    TForms &forms = Forms();
    forms.FormGenerators = {};
    forms.FormIndIPV = nullptr;
    forms.FormIndRMS = nullptr;
    forms.DiagramHistogram = nullptr;
}

THelloForm *TForm1::HelloForm() const
{
    return m_helloForm;
}

void TForm1::FormCreate()
{
    m_helloForm = new THelloForm(this);
    m_helloForm->show();
    // show() only schedules painting, and the constructor has not returned to the event loop yet;
    // repaint() draws the splash at once.
    m_helloForm->repaint();
}

void TForm1::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *file = bar->addMenu(QStringLiteral("Файл"));
    const QString saveText = QStringLiteral("Сохранить схему лабораторной установки...");
    MenuSave = file->addAction(SaveGlyph(), saveText);
    MenuSave->setObjectName(QStringLiteral("MenuSave"));
    MenuCopy
        = file->addAction(CopyGlyph(), QStringLiteral("Копировать схему лабораторной установки"));
    MenuCopy->setObjectName(QStringLiteral("MenuCopy"));
    connect(MenuSave, &QAction::triggered, this, &TForm1::SpeedButton1Click);
    connect(MenuCopy, &QAction::triggered, this, &TForm1::SpeedButton2Click);

    QMenu *bench = bar->addMenu(QStringLiteral("Лабораторная установка"));
    MenuRun = bench->addAction(RunGlyph(), QStringLiteral("Пуск"));
    MenuRun->setObjectName(QStringLiteral("MenuRun"));
    connect(MenuRun, &QAction::triggered, this, &TForm1::SpeedButton3Click);
    MenuHistogram = bench->addAction(HistogramGlyph(), QStringLiteral("Построить гистограмму"));
    // SpeedButton5Click passes this same string to the registry's Run, and Image14Click does so
    // with "MenuOscilloscope"; renaming either item means changing those calls too.
    MenuHistogram->setObjectName(QStringLiteral("MenuHistogram"));
    bench->addSeparator();
    QMenu *generators = bench->addMenu(QStringLiteral("Генераторы"));
    static constexpr const char *generatorItemNames[]
        = {"N12", "N21", "N31", "N41", "N51", "N61", "N71", "N81", "N91", "N101"};
    for (int i = 0; i < 10; ++i) {
        // Item i belongs to image i + 2: the first, "Г1...", opens the same dialog as Image2.
        // connectDialogCommands makes both connections.
        GeneratorItems[i] = generators->addAction(QStringLiteral("Г%1...").arg(i + 1));
        GeneratorItems[i]->setObjectName(QString::fromLatin1(generatorItemNames[i]));
    }
    bench->addSeparator();
    N9 = bench->addAction(QStringLiteral("Усилитель..."));
    bench->addSeparator();
    N10 = bench->addAction(QStringLiteral("ИПВ..."));
    bench->addSeparator();
    MenuOscilloscope = bench->addAction(QStringLiteral("Осциллограф..."));
    MenuOscilloscope->setObjectName(QStringLiteral("MenuOscilloscope"));
    bench->addSeparator();
    QMenu *indicators = bench->addMenu(QStringLiteral("Индикаторы"));
    N27 = indicators->addAction(QStringLiteral("Индикатор ИПВ..."));
    N28 = indicators->addAction(QStringLiteral("Индикатор СКО..."));
    bench->addSeparator();
    N24 = bench->addAction(QStringLiteral("Настройки..."));
    N9->setObjectName(QStringLiteral("N9"));
    N10->setObjectName(QStringLiteral("N10"));
    N27->setObjectName(QStringLiteral("N27"));
    N28->setObjectName(QStringLiteral("N28"));
    N24->setObjectName(QStringLiteral("N24"));

    // The two scale menus: radio groups of their own, both driven by the same commands.
    static constexpr const char *scaleTexts[ZoomItemCount]
        = {"Авто", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "400%"};
    using THandler = void (TForm1::*)();
    // Runs parallel to scaleTexts and TZoomItem: one index picks the text, the handler and the
    // entry in both menus, so a new scale must be inserted at the same place in all three and
    // ZoomItemCount raised.
    static constexpr THandler scaleHandlers[ZoomItemCount]
        = {&TForm1::ToolButton4Click, &TForm1::N201Click, &TForm1::N301Click,
           &TForm1::N401Click,        &TForm1::N501Click, &TForm1::N601Click,
           &TForm1::N701Click,        &TForm1::N801Click, &TForm1::N901Click};
    QMenu *view = bar->addMenu(QStringLiteral("Вид"));
    QMenu *viewScale = view->addMenu(ScaleGlyph(), QStringLiteral("Масштаб"));
    PopupMenuScale = new QMenu(this);
    PopupMenuScale->setObjectName(QStringLiteral("PopupMenuScale"));
    // An action group is exclusive by default. With one common group, checking a scale in one menu
    // would clear its twin in the other; two groups let both menus show the same choice.
    auto *viewGroup = new QActionGroup(this);
    auto *popupGroup = new QActionGroup(this);
    for (int item = 0; item < ZoomItemCount; ++item) {
        const QString text = QString::fromUtf8(scaleTexts[item]);
        ViewScaleItems[item] = viewScale->addAction(text);
        ViewScaleItems[item]->setObjectName(QStringLiteral("MenuScale%1").arg(item));
        PopupScaleItems[item] = PopupMenuScale->addAction(text);
        for (QAction *action : {ViewScaleItems[item], PopupScaleItems[item]}) {
            action->setCheckable(true);
            // triggered comes from the user's choice and not from setChecked, so marking an item
            // in code does not start its zoom command.
            connect(action, &QAction::triggered, this, scaleHandlers[item]);
        }
        viewGroup->addAction(ViewScaleItems[item]);
        popupGroup->addAction(PopupScaleItems[item]);
    }
    checkZoomItem(zmAuto);

    QMenu *exit = bar->addMenu(QStringLiteral("Выход"));
    MenuExit = exit->addAction(ExitGlyph(), QStringLiteral("Выход"));
    MenuExit->setObjectName(QStringLiteral("MenuExit"));
    connect(MenuExit, &QAction::triggered, this, &TForm1::SpeedButton4Click);
}

void TForm1::createToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // Keeps a right click from reaching the main window, whose standard menu would let the user
    // hide the tool bar.
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setFixedHeight(29);
    ToolBar1->layout()->setSpacing(0);
    ToolBar1->setContentsMargins(0, 0, 0, 0);

    addSpace(ToolBar1, 8);
    SpeedButton1 = toolButton(ToolBar1, "SpeedButton1", SaveGlyph(),
                              QStringLiteral("Сохранить схему лабораторной установки"));
    SpeedButton2 = toolButton(ToolBar1, "SpeedButton2", CopyGlyph(),
                              QStringLiteral("Копировать схему лабораторной установки"));
    ToolBar1->addSeparator();
    SpeedButton3 = toolButton(ToolBar1, "SpeedButton3", RunGlyph(), QStringLiteral("Пуск"));
    SpeedButton5 = toolButton(ToolBar1, "SpeedButton5", HistogramGlyph(),
                              QStringLiteral("Построить гистограмму"));
    ToolBar1->addSeparator();
    ToolButton4 = toolButton(ToolBar1, "ToolButton4", ScaleGlyph(), QStringLiteral("Масштаб"));
    // The arrow part is wider than a plain button: the button keeps its 27 pixels.
    ToolButton4->setFixedWidth(27 + 13);
    // The button itself emits clicked and runs ToolButton4Click, the handler of "Авто"; only the
    // arrow opens the menu. setMenu does not take ownership, so the menu remains a child of the
    // window.
    ToolButton4->setPopupMode(QToolButton::MenuButtonPopup);
    ToolButton4->setMenu(PopupMenuScale);
    ToolBar1->addSeparator();
    addSpace(ToolBar1, 26);
    SpeedButton4 = toolButton(ToolBar1, "SpeedButton4", ExitGlyph(), QStringLiteral("Выход"));

    // SpeedButton5 is not connected here but in connectDialogCommands, because it runs a registry
    // command.
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TForm1::ToolButton4Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
}

void TForm1::createSchematic()
{
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setPalette(whitePalette(ScrollBox1->palette()));
    ScrollBox1->setBackgroundRole(QPalette::Window);
    // The content keeps the size the code gives it, and scroll bars appear when it exceeds the
    // visible area; a resizable widget would be fitted to the viewport and undo the zoom.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    setCentralWidget(ScrollBox1);

    // Created without a parent, because setWidget below hands it to the scroll area, which then
    // owns it.
    m_scrollContent = new QWidget;
    m_scrollContent->setObjectName(QStringLiteral("ScrollBox1Content"));
    m_scrollContent->setPalette(whitePalette(m_scrollContent->palette()));
    m_scrollContent->setAutoFillBackground(true);
    m_scrollContent->resize(PanelDesignSize);

    Panel1 = new QWidget(m_scrollContent);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setPalette(whitePalette(Panel1->palette()));
    Panel1->setAutoFillBackground(true);
    Panel1->setGeometry(QRect(QPoint(0, 0), PanelDesignSize));
    QFont font(QStringLiteral("Times New Roman"));
    // A size in pixels does not depend on the screen's resolution, as the labels' fixed rectangles
    // do not either. The two readings inherit this font from Panel1.
    font.setPixelSize(16);
    font.setBold(true);
    font.setItalic(true);
    Panel1->setFont(font);

    // Later siblings lie above earlier ones, so Image1 has to come first: the hot spots then cover
    // the background and get the mouse before it. SchematicImageCount must not exceed the 16
    // places of m_images.
    for (int number = 1; number <= SchematicImageCount; ++number) {
        auto *image = new TImage(Panel1);
        image->setObjectName(QStringLiteral("Image%1").arg(number));
        image->setGeometry(SchematicImageRect(number));
        m_images[number - 1] = image;
        if (number == 1) {
            image->SetStretch(true);
            image->SetPicture(DrawSchematic());
            image->SetVectorPainter(&PaintSchematic);
            connect(image, &TImage::mouseMoved, this, &TForm1::Image1MouseMove);
        } else {
            image->setCursor(Qt::PointingHandCursor);
            image->setToolTip(initialHint(number));
            // The number is captured by value, so each hot spot keeps its own; a reference would
            // outlive the loop variable.
            const auto moved = [this, number] { HotSpotMouseMove(number); };
            connect(image, &TImage::mouseMoved, this, moved);
        }
    }

    auto reading = [this](const char *name, const QRect &rect) {
        auto *label = new QLabel(Panel1);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(rect);
        label->setAlignment(Qt::AlignCenter);
        label->setPalette(whitePalette(label->palette()));
        label->setAutoFillBackground(true);
        // The pointer over a reading leaves status panel 2 as it was.
        label->setAttribute(Qt::WA_NoMousePropagation);
        setReading(label, QStringLiteral("0,0"));
        return label;
    };
    Label2 = reading("Label2", SchematicLabel2Rect());
    Label1 = reading("Label1", SchematicLabel1Rect());

    ScrollBox1->setWidget(m_scrollContent);

    // Moves over the bare scroll area and panel count as "nothing selected"; any paint of
    // the schematic area is the window's paint.
    for (QWidget *area : {ScrollBox1->viewport(), m_scrollContent, Panel1}) {
        // Without tracking, a widget gets moves only while a mouse button is held down.
        area->setMouseTracking(true);
        area->installEventFilter(this);
    }
    // Image1 is watched for its paints; its moves already arrive through the mouseMoved signal.
    // ScrollBox1 is watched for its resizes.
    m_images[0]->installEventFilter(this);
    ScrollBox1->installEventFilter(this);
}

void TForm1::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(19);
    // Width 0 marks the panel that stretches: the first two stay at 150 and 100 pixels and the
    // third takes what is left.
    static constexpr int widths[] = {150, 100, 0};
    // "100%" agrees with the ratio 1/1 the constructor sets.
    const QString texts[] = {QStringLiteral("Масштаб: 100%"), StateReady, NothingSelected};
    for (int index = 0; index < 3; ++index) {
        auto *panel = new QLabel(texts[index], bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(index));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(3, 0, 3, 0);
        if (widths[index] > 0) {
            panel->setFixedWidth(widths[index]);
            bar->addWidget(panel);
        } else {
            panel->setMinimumWidth(0);
            bar->addWidget(panel, 1);
        }
        m_statusPanels[index] = panel;
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        FormPaint();
        break;
    case QEvent::MouseMove:
        // Image1 is left out because its signal calls Image1MouseMove already. The event goes on
        // to the base class in every case, so the filter observes without consuming.
        if (watched != m_images[0] && watched != ScrollBox1)
            Image1MouseMove();
        break;
    case QEvent::Resize:
        // The viewport, the content and the panel are watched as well, but their resizes do not
        // count: a scroll bar that appears narrows the viewport and must not start another round
        // of FormResize.
        if (watched == ScrollBox1)
            FormResize();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Does its set-up once, called by the first paint or by the registry's windows creator; every
// later paint returns at the first test.
void TForm1::FormPaint()
{
    if (!m_firstPaint)
        return;
    // Cleared first: an error box shown below paints the window again from its own loop.
    m_firstPaint = false;
    FitSchematic();
    createFirstPaintWindows();
    // A window whose creation failed is left out.
    for (int i = 0; i < 10; ++i) {
        if (TFormGenerator *dialog = FormGenerators[i]) {
            dialog->setWindowTitle(generatorCaption(i));
            // For Г1 this gives "Генератор Г1: выключен", letter for letter the tool tip from
            // initialHint. The status panel shows the description while SetHint compares with the
            // tool tip, so a difference would stop the panel from following a new hint.
            dialog->Description = dialog->windowTitle() + QStringLiteral(": выключен");
        }
    }
    if (FormIndIPV)
        FormIndIPV->setWindowTitle(IpvIndicatorHint);
    if (FormIndRMS)
        FormIndRMS->setWindowTitle(RmsIndicatorHint);
    // The oscilloscope window is not created here; it gets its title only if Forms() already holds
    // one.
    if (TDiagramIncrease *oscilloscope = Forms().DiagramIncrease)
        oscilloscope->setWindowTitle(QStringLiteral("Осциллограф"));
    if (DiagramHistogram)
        DiagramHistogram->setWindowTitle(QStringLiteral("Гистограмма"));
    // Comes last, so whoever is told finds the titles set. It is reached after a failed creation
    // too, because createFirstPaintWindows handles its exceptions itself.
    m_commands->AnnounceWindowsCreated();
}

// The generators and the windows that belong to them; the generator dialogs, the two
// indicator dialogs and the histogram window are created here, in that order, hidden.
void TForm1::createFirstPaintWindows()
{
    // The first failure ends the whole sequence but keeps what exists. If the fourth generator
    // fails, Г1 … Г3 have dialogs, the other seven pointers stay null, the indicators and the
    // histogram are skipped and m_generatorsCreated stays false. If only the indicators fail, all
    // ten generators work and the flag is true.
    try {
        for (int i = 0; i < 10; ++i) {
            Bench().Generators[i] = TGenerator();
            ThrowIfAllocationFails("TFormGenerator");
            FormGenerators[i] = new TFormGenerator(this);
            FormGenerators[i]->SetGenerator(&Bench().Generators[i]);
            Forms().FormGenerators[i] = FormGenerators[i];
        }
        m_generatorsCreated = true;
        ThrowIfAllocationFails("TFormInd");
        FormIndIPV = Forms().FormIndIPV = new TFormInd(this);
        FormIndRMS = Forms().FormIndRMS = new TFormInd(this);
        ThrowIfAllocationFails("TDiagramIncrease");
        DiagramHistogram = Forms().DiagramHistogram = new TDiagramIncrease(this);
    } catch (const std::bad_alloc &) {
        // Out of memory reads the same as in every other command, not as the library's text.
        ShowErrorBox(QStringLiteral("Недостаточно памяти."));
    } catch (const std::exception &error) {
        ShowErrorBox(QString::fromLocal8Bit(error.what()));
    }
}

TImage *TForm1::Image(int number) const
{
    // Numbers start at 1 and the array at 0: Image(2) is m_images[1], Image(0) is nullptr.
    return number >= 1 && number <= SchematicImageCount ? m_images[number - 1] : nullptr;
}

QString TForm1::Hint(int imageNumber) const
{
    const TImage *image = Image(imageNumber);
    // The tool tip itself stores the hint, so there is no second field to keep in step.
    return image ? image->toolTip() : QString();
}

// The status bar's text of the element under the pointer is that element's hint: when it
// shows the hint being replaced, it shows the new one at once, not at the next move.
void TForm1::SetHint(int imageNumber, const QString &hint)
{
    TImage *image = Image(imageNumber);
    if (!image)
        return;
    const QString before = image->toolTip();
    image->setToolTip(hint);
    // Compares texts, not pointer positions: with "Генератор Г1: выключен" in panel 2, a new hint
    // for Image2 replaces it, while one for Image3 leaves it alone. Image1 is excluded because its
    // empty tool tip would match an empty panel. The old hint must be read before setToolTip
    // overwrites it.
    if (before != hint && imageNumber >= 2 && StatusText(2) == before)
        setStatusText(2, hint);
}

QLabel *TForm1::StatusPanel(int index) const
{
    // Panel 0 shows the scale, 1 the state of the results, 2 the element under the pointer. Until
    // createStatusBar has run the entries are null, and setStatusText then does nothing.
    return index >= 0 && index < 3 ? m_statusPanels[index] : nullptr;
}

QString TForm1::StatusText(int index) const
{
    const QLabel *panel = StatusPanel(index);
    return panel ? panel->text() : QString();
}

void TForm1::setStatusText(int index, const QString &text)
{
    if (QLabel *panel = StatusPanel(index))
        panel->setText(text);
}

QString TForm1::GeneratorDescription(int index) const
{
    const TFormGenerator *dialog = index >= 0 && index < 10 ? FormGenerators[index] : nullptr;
    // Empty for an index out of range and for a dialog that was not created.
    return dialog ? dialog->Description : QString();
}

// The dialogs hold these values; until a dialog exists its initial value stands.
double TForm1::Gain() const
{
    const TFormAmplifier *dialog = Forms().FormAmplifier;
    return dialog ? dialog->Gain() : 1.0;
}

double TForm1::Level() const
{
    const TFormIPV *dialog = Forms().FormIPV;
    return dialog ? dialog->Level() : 0.0;
}

double TForm1::Interval() const
{
    const TFormIPV *dialog = Forms().FormIPV;
    return dialog ? dialog->Interval() : 0.1;
}

int TForm1::RmsDecimals() const
{
    return FormIndRMS ? FormIndRMS->Decimals() : 2;
}

int TForm1::IpvDecimals() const
{
    return FormIndIPV ? FormIndIPV->Decimals() : 2;
}

std::optional<std::uint32_t> TForm1::Seed() const
{
    const TFormTurn *dialog = Forms().FormTurn;
    // An empty result does not show that the dialog is absent: the dialog's own Seed may be empty
    // as well.
    return dialog ? dialog->Seed : std::nullopt;
}

// The tool tip repeats the value, so it can be read even where the label is too small to show it
// whole.
void TForm1::setReading(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setToolTip(text);
}

void TForm1::SpeedButton1Click()
{
    SaveImageBmpFile(Image(1));
}

void TForm1::SpeedButton2Click()
{
    CopyImagePicture(Image(1));
}

void TForm1::SpeedButton3Click()
{
    RunBench();
}

// The program ends at once, unless the bench has changes the student may still save: then
// the setup commands ask first, and "Отмена" keeps the program running.
void TForm1::SpeedButton4Click()
{
    // exit() ends the event loop without sending this window a close event, so closeEvent does not
    // ask the same question a second time.
    if (m_controller->ConfirmLeave())
        QCoreApplication::exit(0);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Returning before the base class matters, since its handler would accept the event and let
    // the window close.
    if (!m_controller->ConfirmLeave()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TForm1::Image1MouseMove()
{
    // Moves arrive in quick succession; the panel is written only when its text has to change.
    if (StatusText(2) != NothingSelected)
        setStatusText(2, NothingSelected);
}

void TForm1::HotSpotMouseMove(int imageNumber)
{
    if (imageNumber >= 2 && imageNumber <= 11) {
        // The flag is set only after all ten dialogs exist. Before that the panel keeps its text
        // instead of being blanked by an empty description.
        if (m_generatorsCreated)
            setStatusText(2, GeneratorDescription(imageNumber - 2));
    } else if (imageNumber >= 12 && imageNumber <= SchematicImageCount) {
        // The instruments and indicators show their tool tip, not a dialog's description. Image1
        // and numbers out of range fall through both branches and change nothing.
        setStatusText(2, Hint(imageNumber));
    }
}
