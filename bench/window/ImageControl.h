// An image control of the bench windows: a stored picture shown as is, centred or stretched
// over its box, or no picture at all (a transparent hot spot); it reports clicks and moves.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);

    // The picture as stored; saving and copying take it whatever the size of the box.
    const QImage &Picture() const { return m_picture; }
    void SetPicture(const QImage &picture);

    // Drawn over the whole box, otherwise at its own size (centred when SetCenter is on).
    void SetStretch(bool on);
    void SetCenter(bool on);

    // Draws the picture's content anew at the scale of the box instead of stretching the
    // stored pixels, so that lines and text stay sharp at every zoom.
    using TPainterFunction = std::function<void(QPainter &painter)>;
    void SetVectorPainter(TPainterFunction paint);

signals:
    void clicked();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    TPainterFunction m_vector;
    QImage m_rendered; // m_vector drawn at the current box size
    bool m_stretch = false;
    bool m_center = false;
    bool m_pressed = false;
};
