// "О программе": the program's name and version, what it is for, and the libraries it is built
// with, each with its version and licence.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;

struct TUsedLibrary
{
    QString Name;
    QString Version; // empty where the library states none
    QString Licence;
};

// The libraries of this build, their versions as they report them at run time where they can.
QList<TUsedLibrary> UsedLibraries();
// The program's version, as the build names it.
QString ProgramVersion();

class TFormAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAbout(QWidget *parent = nullptr);

    QLabel *LabelTitle = nullptr;
    QLabel *LabelText = nullptr;
    QPushButton *Button1 = nullptr;
};
