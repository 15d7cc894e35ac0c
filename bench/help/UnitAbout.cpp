/*
 * Gathers the program's version and the libraries' names, versions and licences, and shows them in
 * a fixed-width dialog. UsedLibraries prepares the rows, and the constructor turns them into an
 * HTML table inside a label. The dialog reads them once, when it is built.
 */
#include "UnitAbout.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/version.hpp>
#include <fftw3.h>
#include <oneapi/tbb/version.h>

QString ProgramVersion()
{
    // The macro must expand to a plain string literal, because QStringLiteral works on the literal
    // at compile time.
    return QStringLiteral(SIGNALBENCH_VERSION);
}

QList<TUsedLibrary> UsedLibraries()
{
    // "fftw-3.3.10-sse2-avx": the number after the name.
    QString fftw = QString::fromLatin1(fftw_version);
    // Sections count from 0, so section 1 is "3.3.10" and the build suffixes are dropped.
    fftw = fftw.section(QLatin1Char('-'), 1, 1);
    // Boost is reported as of compile time, from its header macro: "1_74" becomes "1.74". Qt, FFTW
    // and oneTBB are asked for the version loaded at run time.
    const QString boost
        = QStringLiteral(BOOST_LIB_VERSION).replace(QLatin1Char('_'), QLatin1Char('.'));
    return {
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion()), QStringLiteral("GNU LGPL 3")},
        {QStringLiteral("FFTW"), fftw, QStringLiteral("GNU GPL 2 или более поздняя")},
        {QStringLiteral("oneTBB"), QString::fromLatin1(TBB_runtime_version()),
         QStringLiteral("Apache 2.0")},
        {QStringLiteral("Boost"), boost, QStringLiteral("Boost Software License 1.0")},
        {QStringLiteral("PCG"), QString(), QStringLiteral("Apache 2.0")},
    };
}

TFormAbout::TFormAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    auto *layout = new QVBoxLayout(this);
    LabelTitle = new QLabel(this);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setText(QStringLiteral("<b>Исследование случайных сигналов</b><br>signalbench, "
                                       "версия ")
                        + ProgramVersion());
    layout->addWidget(LabelTitle);

    QString text = QStringLiteral(
        "<p>Учебная модель лабораторной установки: десять генераторов, сумматор с "
        "усилителем, измерители СКО и плотности вероятности, осциллограф, гистограмма, "
        "корреляционная функция и спектральная плотность — с теорией рядом с каждым "
        "измерением.</p><p>Программа собрана с библиотеками:</p>"
        "<table cellspacing=\"0\" cellpadding=\"3\">");
    for (const TUsedLibrary &library : UsedLibraries()) {
        const QString version = library.Version.isEmpty() ? QStringLiteral("—") : library.Version;
        // The three values are filled in together, so a percent sign in one of them cannot be
        // taken for the next place marker.
        text += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(library.Name, version, library.Licence);
    }
    text += QStringLiteral("</table>");
    LabelText = new QLabel(text, this);
    LabelText->setObjectName(QStringLiteral("LabelText"));
    LabelText->setWordWrap(true);
    LabelText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(LabelText);

    auto *buttons = new QDialogButtonBox(this);
    Button1 = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    Button1->setObjectName(QStringLiteral("Button1"));
    // The close button has the reject role, so it ends the dialog the same way as Escape.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setFixedWidth(440);
}
