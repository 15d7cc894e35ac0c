// The splash window shown while the program starts: the title picture of the laboratory work
// over a frameless window on top of the others, closed by a click, after five seconds, or as
// soon as any other window or message box of the program is shown (it would hide it).
#pragma once

#include <QWidget>

class QImage;
class QTimer;
class TImage;

// The 400 × 300 title picture: the work's title over a sketch of a noisy trace.
QImage DrawTitlePicture();

class THelloForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 400;
    static constexpr int ClientHeight = 300;
    static constexpr int ShowTime = 5000; // ms

    // Not modal: start-up and the main window go on while it is shown. Released on closing.
    explicit THelloForm(QWidget *parent = nullptr);
    ~THelloForm() override;

    TImage *Image1;
    QTimer *Timer1;

    void Timer1Timer();
    void FormClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormClose();

    bool m_cursorSet = false;
};
