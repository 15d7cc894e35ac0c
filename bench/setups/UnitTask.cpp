#include "UnitTask.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TFormTask::TFormTask(QWidget *parent)
    : TBenchDialog(parent, 420, 300, bdCloseBox)
{
    setObjectName(QStringLiteral("FormTask"));
    setWindowTitle(QStringLiteral("Задание"));
    setModal(false);

    LabelTitle = Place(new QLabel(this), "LabelTitle", 8, 8, 404, 34);
    LabelTitle->setWordWrap(true);
    QFont bold = LabelTitle->font();
    bold.setBold(true);
    LabelTitle->setFont(bold);
    MemoTask = Place(new QPlainTextEdit(this), "MemoTask", 8, 48, 404, 208);
    MemoTask->setReadOnly(true);
    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 172, 266, 75, 25);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TFormTask::SetTask(const QString &title, const QString &task)
{
    LabelTitle->setText(title);
    MemoTask->setPlainText(task);
}

void TFormTask::Button1Click()
{
    accept();
}
