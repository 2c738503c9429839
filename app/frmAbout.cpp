/*
 * Builds the fixed-size modal "О программе" dialog by hand, with every label placed at absolute
 * coordinates in a 450 by 250 client area. The texts come from the program-info and schema version
 * constants and from the current folders; long folder lines are elided. paintEvent draws the
 * gradient background, the dark left band with the icon and the line above the notice row. The
 * link goes to the shell opener and the button goes to a help topic.
 */
#include "app/frmAbout.h"

#include "app/KVProgramInfo.h"
#include "books/ShellOpen.h"
#include "core/KVPaths.h"
#include "schema/KVSchema.h"
#include "widgets/frmHelp.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

const QSize SClientSize(450, 250);
const QColor SGrey(100, 100, 100);

// Every label starts in the column right of the band: x is 150 and the width is 450 - 166 = 284.
// Its height comes from sizeHint for the text given here, so a caller that changes the text later
// must set the geometry again.
QLabel *NewLabel(QWidget *AParent, const char *AName, const QString &AText, int ATop, int APointSize = 0,
                 bool ABold = false)
{
    auto *label = new QLabel(AText, AParent);
    label->setObjectName(QLatin1String(AName));
    QFont font = label->font();
    if (APointSize > 0)
        font.setPointSize(APointSize);
    font.setBold(ABold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SGrey);
    label->setPalette(palette);
    label->setGeometry(150, ATop, SClientSize.width() - 166, label->sizeHint().height());
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setModal(true);
    setFixedSize(SClientSize);

    auto *title = new QLabel(KVApplicationTitle(), this);
    title->setObjectName(QStringLiteral("TitleLabel"));
    QFont titleFont = title->font();
    titleFont.setPointSize(22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0x1f, 0x3a, 0x5f));
    title->setPalette(titlePalette);
    title->setGeometry(150, 14, SClientSize.width() - 166, title->sizeHint().height());

    FVersionLabel = NewLabel(this, "VersionLabel", KVVersionText(), 58, 10, true);
    FBuildLabel = NewLabel(this, "BuildLabel", KVBuildText(), 80);
    FDataBaseVersionLabel = NewLabel(this, "DataBaseVersionLabel", DataBaseVersionText(), 98);

    // The label is made empty and then filled with rich text, and %1 fills both the href and the
    // visible text.
    FWebLabel = NewLabel(this, "WebLabel", QString(), 122, 10);
    FWebLabel->setText(QStringLiteral("<a href=\"%1\" style=\"color:#1f4e9a;\">%1</a>").arg(KVWebSiteUrl()));
    FWebLabel->setTextFormat(Qt::RichText);
    FWebLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    FWebLabel->setCursor(Qt::PointingHandCursor);
    FWebLabel->setToolTip(QStringLiteral("Посетить сайт"));
    // The slot ignores the activated link and opens KVWebSiteUrl again.
    connect(FWebLabel, &QLabel::linkActivated, this, &TfrmAbout::WebLabelClick);

    // Where the options and the data of this run live; a long folder is
    // shortened in the middle, the tool tip gives it whole.
    const QStringList where = KVPathsDescription(KVCurrentPaths());
    FFoldersLabel = NewLabel(this, "FoldersLabel", QString(), 148);
    // The metrics use the label's own font, so elision to 284 pixels matches what the label will
    // draw.
    const QFontMetrics metrics(FFoldersLabel->font());
    const int width = SClientSize.width() - 166;
    QStringList shown;
    for (const QString &line : where)
        shown << metrics.elidedText(line, Qt::ElideMiddle, width);
    FFoldersLabel->setText(shown.join(QLatin1Char('\n')));
    FFoldersLabel->setToolTip(where.join(QLatin1Char('\n')));
    FFoldersLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The geometry is set again because the height from NewLabel was measured for an empty text,
    // not for the joined lines.
    FFoldersLabel->setGeometry(150, 148, width, FFoldersLabel->sizeHint().height());

    // The top passed here is replaced at once: y = 250 - 34 = 216, on the row under the separator.
    FNoticeLabel = NewLabel(this, "NoticeLabel", KVNoticeText(), 0);
    FNoticeLabel->setGeometry(16, SClientSize.height() - 34, 280, FNoticeLabel->sizeHint().height());

    FVersionsButton = new QPushButton(QStringLiteral("О версиях"), this);
    FVersionsButton->setObjectName(QStringLiteral("VersionsButton"));
    // With auto-default off, focusing the button does not make it the button that Enter presses.
    FVersionsButton->setAutoDefault(false);
    // The button is at least 90 pixels wide and sits 12 pixels from the right edge and 10 from the
    // bottom.
    const QSize buttonSize = FVersionsButton->sizeHint().expandedTo(QSize(90, 0));
    FVersionsButton->setGeometry(SClientSize.width() - buttonSize.width() - 12,
                                 SClientSize.height() - buttonSize.height() - 10, buttonSize.width(),
                                 buttonSize.height());
    connect(FVersionsButton, &QPushButton::clicked, this, &TfrmAbout::VersionsButtonClick);
}

void TfrmAbout::Execute(QWidget *AParent)
{
    // The dialog lives on the stack, so it is destroyed when exec returns.
    TfrmAbout about(AParent);
    about.exec();
}

QString TfrmAbout::DataBaseVersionText()
{
    return QStringLiteral("Поддерживаемая версия БД %1.%2.%3")
        .arg(KVDBMajorVersion)
        .arg(KVDBMinorVersion)
        .arg(KVDBBuildVersion);
}

void TfrmAbout::VersionsButtonClick()
{
    KVShowHelpTopic(QStringLiteral("Version"));
}

void TfrmAbout::WebLabelClick()
{
    KVOpenWithShell(KVWebSiteUrl());
}

void TfrmAbout::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0.0, QColor(0xf4, 0xf7, 0xfb));
    background.setColorAt(1.0, QColor(0xdc, 0xe5, 0xf0));
    painter.fillRect(area, background);

    // A band at the left with the program's picture.
    const QRect band(0, 0, 134, area.height() - 48);
    QLinearGradient bandColour(band.topLeft(), band.bottomLeft());
    bandColour.setColorAt(0.0, QColor(0x1f, 0x3a, 0x5f));
    bandColour.setColorAt(1.0, QColor(0x2e, 0x55, 0x88));
    painter.fillRect(band, bandColour);
    const QPixmap icon(QStringLiteral(":/icons/kovrin.png"));
    const QRect iconRect(19, 24, 96, 96);
    if (!icon.isNull())
        painter.drawPixmap(iconRect, icon.scaled(iconRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    painter.setPen(QColor(0xb0, 0xc0, 0xd4));
    painter.drawLine(0, area.height() - 48, area.width(), area.height() - 48);
}
