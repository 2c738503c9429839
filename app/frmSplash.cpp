/*
 * Builds the startup splash and closes it on a timer. The constructor makes a frameless modal
 * dialog of fixed size with a one-second timer. Each showing centres the dialog on its screen,
 * zeroes the tick count and starts the timer. TimerTick counts the ticks and accepts the dialog on
 * the third. paintEvent draws everything by hand at fixed pixel rectangles: a gradient background,
 * a border, the picture, the title, the subtitle, the version and the notice.
 */
#include "app/frmSplash.h"

#include "app/KVProgramInfo.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

// Counted in ticks of the 1000 ms interval set in the constructor, so the splash closes about
// three seconds after it is shown.
constexpr int STicksToClose = 3;
const QSize SSplashSize(480, 280);

} // namespace

TfrmSplash::TfrmSplash(QWidget *AParent)
    : QDialog(AParent, Qt::SplashScreen | Qt::FramelessWindowHint), FTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(KVApplicationTitle());
    // The size is fixed because paintEvent places its text at fixed coordinates, with the text
    // column starting at x=152.
    setFixedSize(SSplashSize);
    setModal(true);
    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, &TfrmSplash::TimerTick);
}

QString TfrmSplash::VersionText() const
{
    return KVVersionText();
}

QString TfrmSplash::NoticeText()
{
    return KVNoticeText();
}

void TfrmSplash::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // Centred on the screen: the main window may not have its final place yet.
    if (const QScreen *screen = this->screen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Reset on every showing, so showing the dialog again lasts the full three ticks.
    FTicks = 0;
    FTimer->start();
}

void TfrmSplash::TimerTick()
{
    // The first tick makes the count 1 and the third makes it 3. The timer is stopped before
    // accept so it cannot fire again after the dialog closes.
    if (++FTicks >= STicksToClose) {
        FTimer->stop();
        accept();
    }
}

void TfrmSplash::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();

    QLinearGradient background(area.topLeft(), area.bottomLeft());
    background.setColorAt(0.0, QColor(0x1f, 0x3a, 0x5f));
    background.setColorAt(1.0, QColor(0x0f, 0x1d, 0x30));
    painter.fillRect(area, background);
    painter.setPen(QPen(QColor(0x6f, 0x93, 0xc0), 1));
    // Shrinking the rectangle by one pixel keeps the one-pixel border inside the widget's bottom
    // and right edges.
    painter.drawRect(area.adjusted(0, 0, -1, -1));

    // The program's picture at the left.
    const QPixmap icon(QStringLiteral(":/icons/kovrin.png"));
    const QRect iconRect(32, 48, 96, 96);
    // A missing resource gives a null pixmap. The picture is then skipped and the text keeps its
    // place.
    if (!icon.isNull())
        painter.drawPixmap(iconRect, icon.scaled(iconRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(30);
    title.setBold(true);
    painter.setFont(title);
    // The width leaves a 20-pixel right margin after x=152. For example, 480-172=308, so the text
    // ends at x=460.
    painter.drawText(QRect(152, 40, area.width() - 172, 56), Qt::AlignLeft | Qt::AlignVCenter, KVApplicationTitle());

    QFont subtitle = font();
    subtitle.setPointSize(12);
    painter.setFont(subtitle);
    painter.setPen(QColor(0xd8, 0xe4, 0xf2));
    painter.drawText(QRect(152, 96, area.width() - 172, 48), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("База данных электронных компонентов"));

    QFont version = font();
    version.setPointSize(11);
    version.setBold(true);
    painter.setFont(version);
    painter.setPen(QColor(0xff, 0xd2, 0x6a));
    painter.drawText(QRect(152, 150, area.width() - 172, 24), Qt::AlignLeft | Qt::AlignVCenter, VersionText());

    QFont notice = font();
    notice.setPointSize(9);
    painter.setFont(notice);
    painter.setPen(QColor(0xa9, 0xbb, 0xd1));
    // The notice spans the bottom line, 16 pixels in from each side: 480-32 gives 448 pixels of
    // width.
    painter.drawText(QRect(16, area.height() - 40, area.width() - 32, 24), Qt::AlignCenter, NoticeText());
}
