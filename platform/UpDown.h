// An up/down stepper: two arrow buttons side by side (horizontal) or stacked (vertical). A press
// on an arrow gives one step at once and, while held, one more per auto-repeat tick; only the
// arrow matters, the stepper keeps no position of its own.
#pragma once

#include <QTimer>
#include <QWidget>

enum TUDBtnType { btNext, btPrev }; // up or right; down or left
enum TUDOrientation { udHorizontal, udVertical };

class TUpDown : public QWidget
{
    Q_OBJECT
public:
    explicit TUpDown(TUDOrientation orientation, QWidget *parent = nullptr);

    TUDOrientation Orientation() const { return m_orientation; }
    // The arrow under a point of the control (the first half is btPrev: down or left).
    TUDBtnType ButtonAt(const QPoint &pos) const;
    bool IsHeld() const { return m_held; }

    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

signals:
    void Click(TUDBtnType button);
    void MouseDown();
    void MouseUp();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void repeat();
    void release();

    TUDOrientation m_orientation;
    QTimer m_timer;
    TUDBtnType m_button = btNext;
    bool m_held = false;
};
