/*
 * Shows a picture unscaled, stretched, or redrawn by a vector function at the screen's own
 * resolution. The vector result is cached by pixel size, and the setters that change its source
 * drop the cache. The picture is needed even then, as its size defines the function's coordinates.
 */
#include "ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

void TImage::SetPicture(const QImage &picture)
{
    m_picture = picture;
    m_rendered = QImage();
    // Only a stretched picture without alpha covers the whole widget; otherwise Qt must still
    // paint the background.
    setAttribute(Qt::WA_OpaquePaintEvent,
                 !m_picture.isNull() && m_stretch && !m_picture.hasAlphaChannel());
    update();
}

void TImage::SetStretch(bool on)
{
    m_stretch = on;
    // Setting the same picture again recomputes the opaque attribute, which depends on m_stretch.
    SetPicture(m_picture);
}

void TImage::SetCenter(bool on)
{
    m_center = on;
    update();
}

void TImage::SetVectorPainter(TPainterFunction paint)
{
    m_vector = std::move(paint);
    m_rendered = QImage();
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    if (!m_stretch) {
        const QPoint at = m_center ? rect().center() - m_picture.rect().center() : QPoint();
        painter.drawImage(at, m_picture);
        return;
    }
    if (!m_vector || width() <= 0 || height() <= 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_picture);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // For example, 300 by 200 at ratio 1.5 gives 450 by 300 pixels.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_rendered.size() != pixels) {
        m_rendered = QImage(pixels, QImage::Format_RGB32);
        m_rendered.fill(Qt::white);
        QPainter offscreen(&m_rendered);
        offscreen.scale(qreal(pixels.width()) / m_picture.width(),
                        qreal(pixels.height()) / m_picture.height());
        m_vector(offscreen);
        // Set only after drawing, as the ratio would otherwise scale the painter a second time.
        m_rendered.setDevicePixelRatio(ratio);
    }
    painter.drawImage(QPoint(), m_rendered);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // Releasing outside the widget cancels the click.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TImage::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseMoved();
}
