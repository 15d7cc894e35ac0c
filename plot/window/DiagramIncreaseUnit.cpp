/*
 * Builds and runs a dialog around one plot: the menu bar and the tool bar give the same commands,
 * four steppers change the axis ranges, and two labels follow the pointer. Buttons, menu items and
 * the plot's callbacks lead to shared handlers, which act on Diagram1 and bring the check marks
 * into line. A showing runs from showEvent to FormShow; the first one holds back the plot's
 * painting until LayoutFirstShow, which is started by the resize to the maximized size or by a
 * fallback timer. m_layoutPending links these paths, so that whichever comes second finds nothing
 * to do.
 */
#include "DiagramIncreaseUnit.h"

#include "Diagram.h"
#include "DiagramExport.h"
#include "NumberText.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int DesignWidth = TDiagramIncrease::DesignWidth;
constexpr int DesignHeight = TDiagramIncrease::DesignHeight;
// Milliseconds the first layout waits for the maximized size before it is made for the size the
// window has by then.
constexpr int LayoutFallbackMs = 300;

// The tool bar with a line along its top and its bottom edge.
class TLinedToolBar : public QToolBar
{
public:
    using QToolBar::QToolBar;

    // The margins of 2 above and below that createToolBar sets leave 25 of these 29 rows to the
    // contents, enough for widgets 22 high.
    static constexpr int Height = 29;

    // The tool bar's own layout resets a fixed height; the hints keep it.
    QSize sizeHint() const override { return {QToolBar::sizeHint().width(), Height}; }
    QSize minimumSizeHint() const override { return {QToolBar::minimumSizeHint().width(), Height}; }

protected:
    // The base class paints first, since the lines must lie on top of its background. At a height
    // of 29 the darker lines are in rows 0 and 27 and the lighter ones directly below, in rows 1
    // and 28, so both edges look engraved.
    void paintEvent(QPaintEvent *event) override
    {
        QToolBar::paintEvent(event);
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, height() - 2, width() - 1, height() - 2);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, 1, width() - 1, 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
};

// The small pictures of the buttons and menu items, drawn here so that they look the same on
// every desktop.
enum TGlyph { gMeasure, gLimit, gRetLim, gFit, gNoSeries, gBmp, gCopy, gClose };

// Draws into a transparent 16 by 16 pixmap, and the coordinates below are written for that size.
// QPixmap needs a QGuiApplication, so an icon must not be made in a static initializer. A kind
// added to TGlyph needs a case here, otherwise its icon stays empty.
QIcon glyph(TGlyph kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor ink(0, 0, 0);
    const QColor blue(0, 0, 160);
    const QColor red(192, 0, 0);
    switch (kind) {
    case gMeasure:
        // The four strokes stop at 5 and start again at 11, which leaves the middle free for the
        // circle.
        p.setPen(ink);
        p.drawLine(8, 1, 8, 5);
        p.drawLine(8, 11, 8, 15);
        p.drawLine(1, 8, 5, 8);
        p.drawLine(11, 8, 15, 8);
        p.setPen(red);
        p.drawEllipse(5, 5, 6, 6);
        break;
    case gLimit:
        p.setPen(ink);
        p.drawRect(3, 3, 10, 10);
        // The triangles are filled without an outline, which would thicken shapes this small.
        // Their bases lie on the sides of the square and their tips point outwards.
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPolygon(QPolygon({QPoint(8, 0), QPoint(5, 3), QPoint(11, 3)}));
        p.drawPolygon(QPolygon({QPoint(8, 16), QPoint(5, 13), QPoint(11, 13)}));
        p.drawPolygon(QPolygon({QPoint(0, 8), QPoint(3, 5), QPoint(3, 11)}));
        p.drawPolygon(QPolygon({QPoint(16, 8), QPoint(13, 5), QPoint(13, 11)}));
        break;
    case gRetLim: {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(blue, 2));
        QPainterPath path;
        // The shaft starts at x = 4, inside the arrow head that reaches to x = 5, so no gap shows
        // between them.
        path.moveTo(4, 6);
        path.lineTo(10, 6);
        path.cubicTo(15, 6, 15, 13, 10, 13);
        path.lineTo(5, 13);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPolygon(QPolygon({QPoint(0, 6), QPoint(5, 1), QPoint(5, 11)}));
        break;
    }
    case gFit:
        p.setPen(ink);
        p.drawRect(4, 4, 8, 8);
        p.setPen(blue);
        for (const QPoint &c : {QPoint(1, 1), QPoint(14, 1), QPoint(1, 14), QPoint(14, 14)}) {
            // dx and dy point from the corner towards the middle. For (14, 1) they are -1 and 1,
            // so the diagonal runs to (12, 3) and the two short strokes to (12, 1) and (14, 3),
            // which form the arrow head at the corner.
            const int dx = c.x() < 8 ? 1 : -1, dy = c.y() < 8 ? 1 : -1;
            p.drawLine(c, c + QPoint(2 * dx, 2 * dy));
            p.drawLine(c, c + QPoint(2 * dx, 0));
            p.drawLine(c, c + QPoint(0, 2 * dy));
        }
        break;
    case gNoSeries: {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(blue, 1.5));
        QPainterPath wave;
        wave.moveTo(1, 8);
        wave.cubicTo(4, 0, 6, 0, 8, 8);
        wave.cubicTo(10, 16, 12, 16, 15, 8);
        p.drawPath(wave);
        // Drawn after the wave, so that the stroke crosses it out.
        p.setPen(QPen(red, 2));
        p.drawLine(2, 14, 14, 2);
        break;
    }
    case gBmp:
        p.setPen(ink);
        p.setBrush(QColor(64, 64, 160));
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(3, 9, 9, 5);
        break;
    case gCopy:
        p.setPen(ink);
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 8, 10);
        p.drawRect(6, 5, 8, 10);
        p.drawLine(8, 8, 12, 8);
        p.drawLine(8, 10, 12, 10);
        p.drawLine(8, 12, 12, 12);
        break;
    case gClose:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(red, 2.5));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    }
    return QIcon(pixmap);
}

// Adds a button that the bar owns. It takes no focus, so a click leaves the keyboard where it was.
// With toggle set, Qt flips the check mark before it emits clicked; a handler that follows some
// other state has to set the mark again itself.
QToolButton *speedButton(QToolBar *bar, const char *name, TGlyph kind, const QString &hint,
                         bool toggle)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFixedSize(23, 22);
    button->setIconSize(QSize(16, 16));
    button->setIcon(glyph(kind));
    button->setToolTip(hint);
    button->setCheckable(toggle);
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

// The bar's layout has a spacing of 0, so a gap is an empty widget of fixed width.
void addSpace(QToolBar *bar, int width)
{
    auto *space = new QWidget(bar);
    space->setFixedSize(width, 22);
    bar->addWidget(space);
}

// The frame is wider than the line it draws, which gives the line its free space on both sides.
void addDivider(QToolBar *bar, const char *name)
{
    auto *line = new QFrame(bar);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(12, 22);
    bar->addWidget(line);
}

// True for text such as "-0.00". It is meant for the fixed form, as the letter of an exponent
// makes it false.
bool allZeroDigits(const std::string &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '-' || c == '.' || c == '0'; });
}

} // namespace

// Works in two passes: the scientific one finds the exponent, the fixed one writes the digits.
// With 3 decimals, 1234.56 becomes 1.2346e+03, so the exponent is 3, one decimal is kept, and
// "1234.6" is filled up to "1234.600". Both passes start from v itself, so the number is not
// rounded twice.
QString ReadoutNumber(double v, int decimals)
{
    // Infinity and NaN are written without an exponent, so they must leave before the search for
    // 'e'.
    if (!std::isfinite(v))
        return QString::fromStdString(PrintfG(v));
    // The upper bound keeps the fixed form inside the buffer: a sign, five integer digits, the
    // point and 20 decimals make 27 characters.
    decimals = std::clamp(decimals, 0, 20);
    char buffer[64];
    // The exponent after rounding to 5 significant digits decides the decimals kept: 99999.7
    // becomes 1.0000e+05 and takes the exponent form, 9.99996 becomes 10.000.
    int exponent = 0;
    if (v != 0.0) {
        const auto sci
            = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 4);
        const char *e = std::find(buffer, sci.ptr, 'e');
        // from_chars accepts a minus but no plus, so a plus is stepped over: of "e+03" it reads
        // "03".
        std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), sci.ptr, exponent);
        if (exponent >= 5)
            return WithLocaleSeparator(std::string(buffer, sci.ptr));
    }
    // The exponent is at most 4 here, so the result is not negative. A small value leaves the
    // choice to decimals: 0.001234 has the exponent -3 and would allow 7.
    const int kept = std::min(decimals, 4 - exponent);
    const auto fixed
        = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, kept);
    std::string text(buffer, fixed.ptr);
    if (decimals > kept) {
        // Without kept decimals the fixed form has no point yet: 12345.6 with 2 decimals is
        // "12346", then "12346.", then "12346.00".
        if (kept == 0)
            text += '.';
        text.append(static_cast<std::size_t>(decimals - kept), '0');
    }
    // A value that rounds to zero is written without a sign.
    if (text.front() == '-' && allZeroDigits(text))
        text.erase(0, 1);
    // The separator is replaced last, because the test for zero above looks for a point.
    return WithLocaleSeparator(text);
}

// The order of the steps matters. The menu and the tool bar exist before the plot, whose callbacks
// set their check marks and labels, and the export, the following of the size and the independent
// commands are added when the widgets are there.
TDiagramIncrease::TDiagramIncrease(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DiagramIncrease"));
    setWindowTitle(QStringLiteral("Диаграмма"));
    // CustomizeWindowHint drops the default title bar buttons, so just those listed are asked for;
    // minimizing is not among them.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    // Set before the child widgets are made, which inherit it. A size in pixels does not change
    // with the screen's resolution, as one in points would.
    QFont small = font();
    small.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    small.setPixelSize(11);
    setFont(small);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createMenu();
    layout->setMenuBar(MainMenu1);
    createToolBar();
    layout->addWidget(ToolBar1);
    createScrollBox();
    layout->addWidget(ScrollBox1, 1);
    createKeyboard();

    resize(DesignWidth, DesignHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For a free area of 1920 × 1040 at the origin the centre is (959, 519), and the window
        // goes to (553, 224). Without a primary screen the placing is left to the window system.
        move(area.center() - QPoint(DesignWidth / 2, DesignHeight / 2));
    }

    m_layoutFallback.setSingleShot(true);
    m_layoutFallback.setInterval(LayoutFallbackMs);
    connect(&m_layoutFallback, &QTimer::timeout, this, [this] {
        if (m_layoutPending)
            LayoutFirstShow();
    });
    AddDiagramExport(*this);
    createFollowing();
    createIndependentCommands();
}

TDiagramIncrease::~TDiagramIncrease()
{
    // The plot is a child widget and is deleted later, by the base class destructor, so it can
    // still be used here.
    FormDestroy();
}

void TDiagramIncrease::createMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Menus speak in the desktop's own font, not in the window's small one.
    MainMenu1->setFont(QApplication::font(MainMenu1));

    QMenu *file = MainMenu1->addMenu(QStringLiteral("Файл"));
    MenuClose = file->addAction(glyph(gClose), QStringLiteral("Закрыть"));

    QMenu *diagram = MainMenu1->addMenu(QStringLiteral("Диаграмма"));
    MenuMeasure = diagram->addAction(glyph(gMeasure), QStringLiteral("Измерения"));
    MenuMeasure->setCheckable(true);
    // Starts in the same state as SpeedButtonMeasure in createToolBar; SpeedButtonMeasureClick
    // keeps the two equal afterwards.
    MenuMeasure->setChecked(true);
    MenuLimit = diagram->addAction(glyph(gLimit), QStringLiteral("Пределы"));
    MenuLimit->setCheckable(true);
    MenuRetLim = diagram->addAction(glyph(gRetLim), QStringLiteral("Исходные пределы"));
    MenuFit = diagram->addAction(glyph(gFit), QStringLiteral("Вписать"));
    diagram->addSeparator();
    MenuBmp = diagram->addAction(glyph(gBmp), QStringLiteral("Сохранить как рисунок"));
    MenuCopy = diagram->addAction(glyph(gCopy), QStringLiteral("Копировать в буфер обмена"));

    // setChecked does not emit triggered, so the handlers can set the check marks without being
    // called again. The same holds for clicked of the tool buttons.
    connect(MenuClose, &QAction::triggered, this, &TDiagramIncrease::SpeedButtonCloseClick);
    connect(MenuMeasure, &QAction::triggered, this, &TDiagramIncrease::SpeedButtonMeasureClick);
    connect(MenuLimit, &QAction::triggered, this, &TDiagramIncrease::SpeedButtonLimitClick);
    connect(MenuRetLim, &QAction::triggered, this, &TDiagramIncrease::SpeedButtonRetLimClick);
    connect(MenuFit, &QAction::triggered, this, &TDiagramIncrease::SpeedButtonFitClick);
    connect(MenuBmp, &QAction::triggered, this, &TDiagramIncrease::SpeedButtonBmpClick);
    connect(MenuCopy, &QAction::triggered, this, &TDiagramIncrease::SpeedButtonCopyClick);
}

void TDiagramIncrease::createToolBar()
{
    ToolBar1 = new TLinedToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(TLinedToolBar::Height);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    if (QLayout *layout = ToolBar1->layout()) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 2, 0, 2);
    }

    addSpace(ToolBar1, 8);
    SpeedButtonMeasure
        = speedButton(ToolBar1, "SpeedButtonMeasure", gMeasure, QStringLiteral("Измерения"), true);
    SpeedButtonMeasure->setChecked(true);
    SpeedButtonLimit
        = speedButton(ToolBar1, "SpeedButtonLimit", gLimit, QStringLiteral("Пределы"), true);
    SpeedButtonRetLim = speedButton(ToolBar1, "SpeedButtonRetLim", gRetLim,
                                    QStringLiteral("Исходные пределы"), false);
    SpeedButtonFit
        = speedButton(ToolBar1, "SpeedButtonFit", gFit, QStringLiteral("Вписать"), false);
    // Has no click handler here: UpDown1MouseDown and UpDown1MouseUp read its state when a stepper
    // is pressed and released.
    SpeedButton1 = speedButton(ToolBar1, "SpeedButton1", gNoSeries,
                               QStringLiteral("Не показывать график при изменении пределов"), true);
    addDivider(ToolBar1, "ToolButton4");
    SpeedButtonBmp = speedButton(ToolBar1, "SpeedButtonBmp", gBmp,
                                 QStringLiteral("Сохранить как рисунок"), false);
    SpeedButtonCopy
        = speedButton(ToolBar1, "SpeedButtonCopy", gCopy, QStringLiteral("Копировать"), false);
    addDivider(ToolBar1, "ToolButton5");
    SpeedButtonClose
        = speedButton(ToolBar1, "SpeedButtonClose", gClose, QStringLiteral("Закрыть"), false);
    addDivider(ToolBar1, "ToolButton6");

    Panel2 = new QLabel(ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // A fixed size keeps the bar still while the text changes with the pointer.
    Panel2->setFixedSize(191, 22);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);
    Panel2->setAlignment(Qt::AlignCenter);
    ToolBar1->addWidget(Panel2);
    Panel3 = new QLabel(ToolBar1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedSize(191, 22);
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Sunken);
    Panel3->setAlignment(Qt::AlignCenter);
    ToolBar1->addWidget(Panel3);

    connect(SpeedButtonMeasure, &QToolButton::clicked, this,
            &TDiagramIncrease::SpeedButtonMeasureClick);
    connect(SpeedButtonLimit, &QToolButton::clicked, this,
            &TDiagramIncrease::SpeedButtonLimitClick);
    connect(SpeedButtonRetLim, &QToolButton::clicked, this,
            &TDiagramIncrease::SpeedButtonRetLimClick);
    connect(SpeedButtonFit, &QToolButton::clicked, this, &TDiagramIncrease::SpeedButtonFitClick);
    connect(SpeedButtonBmp, &QToolButton::clicked, this, &TDiagramIncrease::SpeedButtonBmpClick);
    connect(SpeedButtonCopy, &QToolButton::clicked, this, &TDiagramIncrease::SpeedButtonCopyClick);
    connect(SpeedButtonClose, &QToolButton::clicked, this,
            &TDiagramIncrease::SpeedButtonCloseClick);
}

void TDiagramIncrease::createScrollBox()
{
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // Made without a parent, since setWidget below hands it to the scroll area, which then owns it
    // together with the plot and the steppers.
    m_scrollContent = new QWidget;
    m_scrollContent->setObjectName(QStringLiteral("ScrollBox1Content"));

    Diagram1 = new TDiagram(m_scrollContent);
    Diagram1->setObjectName(QStringLiteral("Diagram1"));
    Diagram1->setGeometry(0, 0, 788, 501);
    // The loading before a showing settles the plot without painting: the window paints it
    // once, at the size it is shown at.
    Diagram1->SetDeferHiddenPainting(true);
    applyDiagramSettings();

    // Made after the plot under the same parent, so the steppers are stacked above it where they
    // overlap.
    UpDown1 = new TUpDown(udVertical, m_scrollContent);
    UpDown2 = new TUpDown(udVertical, m_scrollContent);
    UpDown3 = new TUpDown(udHorizontal, m_scrollContent);
    UpDown4 = new TUpDown(udHorizontal, m_scrollContent);
    const char *names[] = {"UpDown1", "UpDown2", "UpDown3", "UpDown4"};
    TUpDown *steppers[] = {UpDown1, UpDown2, UpDown3, UpDown4};
    for (int i = 0; i < 4; ++i) {
        steppers[i]->setObjectName(QString::fromLatin1(names[i]));
        // Hidden at the start, in agreement with the unchecked limit commands.
        steppers[i]->hide();
        // One pair of handlers serves the four steppers, because a press and a release mean the
        // same for any of them. The clicks differ, as each stepper changes another limit.
        connect(steppers[i], &TUpDown::MouseDown, this, &TDiagramIncrease::UpDown1MouseDown);
        connect(steppers[i], &TUpDown::MouseUp, this, &TDiagramIncrease::UpDown1MouseUp);
    }
    connect(UpDown1, &TUpDown::Click, this, &TDiagramIncrease::UpDown1Click);
    connect(UpDown2, &TUpDown::Click, this, &TDiagramIncrease::UpDown2Click);
    connect(UpDown3, &TUpDown::Click, this, &TDiagramIncrease::UpDown3Click);
    connect(UpDown4, &TUpDown::Click, this, &TDiagramIncrease::UpDown4Click);

    m_scrollContent->resize(Diagram1->size());
    ScrollBox1->setWidget(m_scrollContent);
    // The viewport's resize events are what eventFilter uses to notice a new window size.
    ScrollBox1->viewport()->installEventFilter(this);
}

// The plot's settings as the window stores them: limits before the ranges.
void TDiagramIncrease::applyDiagramSettings()
{
    TDiagram *d = Diagram1;
    d->SetColorBackDiagram(clBtnFace);
    d->SetColorBackNet(clWhite);
    d->SetColorNetLine(clBlack);
    d->SetPenStyleNetLine(psDot);
    d->SetNameY(QStringLiteral("y"));
    d->SetNameX(QStringLiteral("x"));
    d->SetNameDiagram(QStringLiteral("График"));
    const QString family = QStringLiteral("Times New Roman");
    const TFont names = TFont::Make(family, 16, true, true, clWindowText);
    d->SetFontNameX(names);
    d->SetFontNameY(names);
    d->SetFontName(names);
    d->SetFontNet(TFont::Make(family, 16, false, false, clWindowText));
    d->SetPenStyleFeeler(psSolid);
    d->SetColorFeeler(clBlack);
    d->NetCursor = Qt::CrossCursor;
    d->SetLimitXmin(-100000.0);
    d->SetLimitXmax(100000.0);
    d->SetLimitYmin(-100000.0);
    d->SetLimitYmax(100000.0);
    // These equal the defaults of InitialXmin to InitialYmax, so the return command leads back
    // here unless the caller has written other ranges.
    d->SetXmin(-1.0);
    d->SetXmax(100.0);
    d->SetYmin(-1.0);
    d->SetYmax(1.0);
    d->setToolTip(QString());
    // The callbacks call the command handlers instead of changing the plot directly, so the button
    // and the menu item stay in step with a click on the plot.
    d->OnClick = [this](TDiagram *) { SpeedButtonMeasureClick(); };
    d->OnMouseMove = [this](TDiagram *sender, TShiftState shift, int X, int Y) {
        Diagram1MouseMove(sender, shift, X, Y);
    };
    d->OnDoubleClick = [this](TDiagram *) { SpeedButtonFitClick(); };
    d->OnMouseLeave = [this](TDiagram *) { ClearReadout(); };
}

// exec shows the window, which leads through showEvent to FormShow, and comes back with the
// dialog's result after closing. What prepareModal sets up is therefore in place before FormShow
// runs.
int TDiagramIncrease::ShowModal()
{
    prepareModal();
    return exec();
}

void TDiagramIncrease::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TDiagramIncrease::keyPressEvent(QKeyEvent *event)
{
    // Escape is the close command's shortcut; the dialog's own reject is not used.
    if (event->key() == Qt::Key_Escape) {
        // Accepting ends the event here; passed on, it would make QDialog call reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDiagramIncrease::FormShow()
{
    ClearReadout();
    // A modal window is maximized at every showing; an independent one keeps its place.
    if (!m_independent)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    // A second showing while the layout is still waiting does not start the wait again. The size
    // is noted so that eventFilter can tell a change of the window from one of the viewport. If
    // the window has its final size already, no such change comes and the timer makes the layout.
    if (FirstShow && !m_layoutPending) {
        m_layoutPending = true;
        // Painted once the layout has given the plot its size.
        Diagram1->DeferPainting(true);
        m_sizeAtShow = size();
        m_layoutFallback.start();
    }
}

bool TDiagramIncrease::eventFilter(QObject *watched, QEvent *event)
{
    followResize(watched, event);
    // The maximized size arrives from the window system after the showing; the layout is made
    // for it, once. Resizes of the viewport alone (its scroll bars) do not count.
    if (m_layoutPending && watched == ScrollBox1->viewport() && event->type() == QEvent::Resize
        && isMaximized() && size() != m_sizeAtShow)
        QTimer::singleShot(0, this, [this] {
            // Runs from the event loop, after the widgets have dealt with the resize. Several
            // resizes can queue several calls; the first clears m_layoutPending, and the others
            // then do nothing.
            if (m_layoutPending)
                LayoutFirstShow();
        });
    return QDialog::eventFilter(watched, event);
}

// The flag is cleared and the timer stopped before the layout, so that resizes caused by it, or a
// late timeout, do not start it again. The signal comes last, when FirstShow is false and the plot
// has its place.
void TDiagramIncrease::LayoutFirstShow()
{
    m_layoutPending = false;
    m_layoutFallback.stop();
    LayoutPlot();
    FirstShow = false;
    emit FirstShowLaidOut();
}

void TDiagramIncrease::FormDestroy()
{
    if (!Diagram1)
        return;
    // The cut series are no longer the plot's: released here, with their owners.
    std::vector<std::unique_ptr<TKeeper>> cut = Diagram1->CutKeeperList();
    cut.clear();
}

void TDiagramIncrease::SpeedButtonMeasureClick()
{
    // The plot's own state decides, not a check mark: a click on a button has flipped its mark
    // already, a click on the plot has flipped none. Writing v to both makes them agree either
    // way.
    const bool v = !Diagram1->GetShowFeeler();
    Diagram1->SetShowFeeler(v);
    SpeedButtonMeasure->setChecked(v);
    MenuMeasure->setChecked(v);
}

void TDiagramIncrease::SpeedButtonLimitClick()
{
    // isVisibleTo tells whether the stepper would show inside its parent, so the answer is right
    // even while the window itself is hidden. The first stepper stands for the four, which are
    // switched together.
    const bool v = !UpDown1->isVisibleTo(m_scrollContent);
    for (TUpDown *stepper : {UpDown1, UpDown2, UpDown3, UpDown4})
        stepper->setVisible(v);
    SpeedButtonLimit->setChecked(v);
    MenuLimit->setChecked(v);
}

void TDiagramIncrease::SpeedButtonRetLimClick()
{
    // The fields are read at the click, so ranges the caller writes later are used as well.
    Diagram1->SetXmin(InitialXmin);
    Diagram1->SetXmax(InitialXmax);
    Diagram1->SetYmin(InitialYmin);
    Diagram1->SetYmax(InitialYmax);
}

void TDiagramIncrease::SpeedButtonBmpClick()
{
    Diagram1->SaveBmpFile();
}

void TDiagramIncrease::SpeedButtonCopyClick()
{
    Diagram1->CopyToClipboard();
}

void TDiagramIncrease::SpeedButtonCloseClick()
{
    close();
}

// btNext raises the limit, the other button lowers it. The three handlers that follow do the same
// for Ymin, Xmin and Xmax.
void TDiagramIncrease::UpDown1Click(TUDBtnType button)
{
    if (button == btNext)
        Diagram1->IncreaseYmax();
    else
        Diagram1->ReduceYmax();
}

void TDiagramIncrease::UpDown2Click(TUDBtnType button)
{
    if (button == btNext)
        Diagram1->IncreaseYmin();
    else
        Diagram1->ReduceYmin();
}

void TDiagramIncrease::UpDown3Click(TUDBtnType button)
{
    if (button == btNext)
        Diagram1->IncreaseXmin();
    else
        Diagram1->ReduceXmin();
}

void TDiagramIncrease::UpDown4Click(TUDBtnType button)
{
    if (button == btNext)
        Diagram1->IncreaseXmax();
    else
        Diagram1->ReduceXmax();
}

// Serves the four steppers in spite of its name. With SpeedButton1 checked, the line stays
// switched off until UpDown1MouseUp.
void TDiagramIncrease::UpDown1MouseDown()
{
    if (SpeedButton1->isChecked())
        Diagram1->EnableLine(false);
}

void TDiagramIncrease::UpDown1MouseUp()
{
    if (SpeedButton1->isChecked()) {
        // Switched on before ShowDiagram, so that the redrawing finds the line enabled.
        Diagram1->EnableLine(true);
        Diagram1->ShowDiagram();
    }
}

void TDiagramIncrease::Diagram1MouseMove(TDiagram *, TShiftState, int X, int Y)
{
    ShowPosition(X, Y);
}

// The area ends 2 pixels inside the net on each side, bounds included: for a net from 50 to 750, X
// counts from 52 to 748.
bool TDiagramIncrease::InsideReadoutArea(int X, int Y) const
{
    return Diagram1->Get_xb_net() + 2 <= X && X <= Diagram1->Get_xe_net() - 2
        && Diagram1->Get_yb_net() + 2 <= Y && Y <= Diagram1->Get_ye_net() - 2;
}

// X and Y are the plot's pixels. Outside the readout area the text stays empty, which clears the
// coordinates left from the last position.
void TDiagramIncrease::ShowPosition(int X, int Y)
{
    QString text;
    if (InsideReadoutArea(X, Y)) {
        const double x = Diagram1->PhisToMathX(X);
        const double y = Diagram1->PhisToMathY(Y);
        // Two decimals more than the axis precision are shown: with a precision of 1, x = 2.5 is
        // written as 2.500, with the locale's separator.
        text = QStringLiteral("(") + ReadoutNumber(x, Diagram1->GetPrecisionX() + 2)
            + QStringLiteral("; ") + ReadoutNumber(y, Diagram1->GetPrecisionY() + 2)
            + QStringLiteral(")");
    }
    // Pointer moves come often, so a label is touched just when its text differs.
    if (Panel2->text() != text)
        Panel2->setText(text);
    const QString values = SeriesValuesText(X, Y);
    if (Panel3->text() != values)
        Panel3->setText(values);
}
