/*
 * Shows a reading in a read-only field and lets the user choose how many decimals it should have.
 * The dialog does not format the reading itself: the choice is offered through Decimals(), and the
 * text of Edit1 is not touched after construction here.
 */
#include "UnitInd.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TFormInd::TFormInd(QWidget *parent)
    : TBenchDialog(parent, 218, 153, bdNoIcons)
{
    setObjectName(QStringLiteral("FormInd"));
    setWindowTitle(QStringLiteral("Индикатор"));

    GroupBox2
        = Place(new QGroupBox(QStringLiteral(" Показания "), this), "GroupBox2", 8, 8, 201, 49);
    Edit1 = Place(new QLineEdit(QStringLiteral("0,0"), GroupBox2), "Edit1", 16, 16, 161, 21);
    Edit1->setReadOnly(true);
    SetFieldColour(Edit1, MenuColour());

    GroupBox1 = Place(new QGroupBox(QStringLiteral(" Количество знаков после запятой "), this),
                      "GroupBox1", 8, 64, 201, 49);
    ComboBox1 = Place(new QComboBox(GroupBox1), "ComboBox1", 16, 16, 161, 21);
    // Items are added from 0 upwards without gaps so that each index equals the number it shows.
    // Decimals() relies on this: the preset index 2 means two decimals. Another order or a missing
    // number would need a lookup there.
    for (int decimals = 0; decimals <= 5; ++decimals)
        ComboBox1->addItem(QString::number(decimals));
    ComboBox1->setCurrentIndex(2);

    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 72, 120, 75, 25);
    Button1->setAutoDefault(false);
    SetDefaultButton(Button1);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

int TFormInd::Decimals() const
{
    return ComboBox1->currentIndex();
}

void TFormInd::Button1Click()
{
    accept();
}
