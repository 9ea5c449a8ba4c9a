// Draws the program's icon in code, so that no image file has to travel with the program.
#include "window_icon.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

QPixmap LogPellmarkIconAt(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size / 32.0;

    // A page of log lines.
    painter.setPen(QPen(QColor(90, 90, 90), unit));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(2 * unit, 2 * unit, 22 * unit, 27 * unit));
    painter.setPen(QPen(QColor(40, 70, 140), 1.6 * unit));
    for (int line = 0; line < 5; ++line) {
        const double y = (7 + 5 * line) * unit;
        painter.drawLine(QPointF(5 * unit, y), QPointF((line % 2 ? 15 : 20) * unit, y));
    }
    // The glass picking one line out.
    painter.setPen(QPen(QColor(30, 30, 30), 3 * unit, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(22 * unit, 22 * unit), QPointF(30 * unit, 30 * unit));
    painter.setPen(QPen(QColor(30, 30, 30), 2 * unit));
    painter.setBrush(QColor(255, 230, 120, 170));
    painter.drawEllipse(QPointF(16 * unit, 16 * unit), 8 * unit, 8 * unit);
    return pixmap;
}

QIcon LogPellmarkIcon()
{
    QIcon icon;
    icon.addPixmap(LogPellmarkIconAt(32));
    icon.addPixmap(LogPellmarkIconAt(16));
    return icon;
}
