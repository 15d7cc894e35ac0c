/*
 * Builds a window with fixed child positions and lays it out again each time SetTask gives it new
 * text. The constructor places the controls for a title of TitleMinHeight; SetTask measures the
 * new title, stacks title, text and button from top to bottom and resizes the window to fit. Both
 * use the same gaps, so a short title leaves everything where the constructor put it.
 */
#include "UnitTask.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int ClientWidth = 420;
constexpr int TitleTop = 8;
constexpr int TitleMinHeight = 34;
constexpr int TaskHeight = 208;

} // namespace

TFormTask::TFormTask(QWidget *parent)
    : TBenchDialog(parent, ClientWidth, 300, bdCloseBox)
{
    setObjectName(QStringLiteral("FormTask"));
    setWindowTitle(QStringLiteral("Задание"));
    setModal(false);

    LabelTitle = Place(new QLabel(this), "LabelTitle", 8, TitleTop, 404, TitleMinHeight);
    LabelTitle->setWordWrap(true);
    LabelTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = LabelTitle->font();
    bold.setBold(true);
    LabelTitle->setFont(bold);
    MemoTask = Place(new QPlainTextEdit(this), "MemoTask", 8, 48, 404, TaskHeight);
    MemoTask->setReadOnly(true);
    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 172, 266, 75, 25);
    Button1->setAutoDefault(false);
    SetDefaultButton(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// The title takes as many lines as it wraps to; the task and the button move down below it and
// the window grows with them.
void TFormTask::SetTask(const QString &title, const QString &task)
{
    LabelTitle->setText(title);
    MemoTask->setPlainText(task);
    const int left = LabelTitle->x();
    const int titleHeight
        = std::max(TitleMinHeight, LabelTitle->heightForWidth(LabelTitle->width()));
    LabelTitle->setGeometry(left, TitleTop, LabelTitle->width(), titleHeight);
    // With the least title height of 34 this gives 8 + 34 + 6 = 48, then a button at 48 + 208 + 10
    // = 266 and a window 266 + 25 + 9 = 300 high, the constructor's figures; a title 60 high moves
    // them to 74, 292 and 326.
    const int taskTop = TitleTop + titleHeight + 6;
    MemoTask->setGeometry(MemoTask->x(), taskTop, MemoTask->width(), TaskHeight);
    const int buttonTop = taskTop + TaskHeight + 10;
    Button1->move(Button1->x(), buttonTop);
    setFixedSize(width(), buttonTop + Button1->height() + 9);
}

void TFormTask::Button1Click()
{
    accept();
}
