// Images drawn with QPainter, cached per kind.
#include "app/ui/Icons.h"

#include "documents/ScanItem.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <map>

namespace orv::ui
{
namespace
{

// Every image here is drawn on a transparent 16 by 16 pixmap, and every drawn shape stays inside
// those bounds.
constexpr int kSize = 16;

// Alert level colours, as the colour scheme's defaults.
const QColor kLevelColors[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 160, 0), QColor(128, 128, 128)};

// Indexed by ItemState, so the order must follow the enum. The stateNone entry is never used,
// because ItemIcon draws no mark for that state.
const QColor kStateColors[itemStateCount] = {
    Qt::transparent,   QColor(230, 180, 0), QColor(255, 140, 0),
    QColor(0, 170, 0), QColor(220, 0, 0),   QColor(0, 120, 255),
};

QPixmap Blank()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

// Index 0 or any index past the table gives the blank image. Index 1 draws a circle, 2 a triangle,
// and 3 or 4 a square, each filled with kLevelColors[index - 1] and outlined in a darker shade of
// it. For example, index 2 gives a blue triangle.
QIcon ResultIcon(int index)
{
    QPixmap pixmap = Blank();
    if (index > 0 && index <= int(std::size(kLevelColors)))
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(kLevelColors[index - 1].darker(150));
        painter.setBrush(kLevelColors[index - 1]);
        if (index == 1)
            painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        else if (index == 2)
            painter.drawPolygon(QPolygonF({QPointF(8, 2), QPointF(14, 14), QPointF(2, 14)}));
        else
            painter.drawRect(QRectF(3.5, 3.5, 9, 9));
    }
    return QIcon(pixmap);
}

// The checks run in order of priority: a change since the scan outweighs every other state, and
// the waiting flag counts only before results exist. For example, a scanned and finished item with
// errors gives stateErrors.
ItemState StateOf(const CScanItem& item)
{
    if (item.Flags() & itemChangedSinceScan)
        return stateChanged;
    if (item.Flags() & itemWaiting && !item.IsScanned())
        return stateWaiting;
    if (!item.IsScanned())
        return stateNone;
    if (!item.IsFinished())
        return stateScanning;
    return item.AnyErrors() ? stateErrors : stateFinished;
}

QIcon ItemIcon(bool folder, ItemState state)
{
    // Keyed by folder and state, so each pair is drawn once. A null icon in the map means the
    // entry has not been built yet.
    static std::map<std::pair<bool, int>, QIcon> cache;
    auto& icon = cache[{folder, state}];
    if (!icon.isNull())
        return icon;
    QPixmap pixmap =
        QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon).pixmap(kSize, kSize);
    if (state != stateNone)
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(kStateColors[state]);
        painter.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    }
    icon = QIcon(pixmap);
    return icon;
}

QIcon ScanSetIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon);
}

// Shifts by one into ResultIcon's indexing, so alert level 0 gives index 1, the red circle.
QIcon TokenIcon(int alertLevel)
{
    return ResultIcon(alertLevel + 1);
}

} // namespace orv::ui
