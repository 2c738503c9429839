/*
 * Builds a fixed-size, four-page tutorial window. The pages sit in a stacked widget, with a
 * coloured title strip above them and a row below holding the "do not show again" check box and
 * the Next button. ShowPage keeps the title text and the button caption in step with the current
 * page index, and NextButtonClick either moves one page on or closes the window from the last
 * page. Each link label carries its key as its href, so LinkActivated receives that key and sends
 * it to a help topic, the forum, the setup callback or the window-opening callback. The check box
 * starts from the DisableMaster option and writes it back in closeEvent.
 */
#include "app/frmTutorial.h"

#include "app/KVProgramInfo.h"
#include "books/BookHost.h"
#include "books/ShellOpen.h"
#include "core/dmMain.h"
#include "widgets/KVChildWindow.h"
#include "widgets/frmHelp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The window cannot be resized, so every page's text and links must fit inside this client size.
const QSize SClientSize(594, 225);

// ShowPage indexes these titles by page number, so their order must match TPage and the order in
// which the constructor adds pages, and a page outside 0..3 must never be shown.
const char *const STitles[] = {
    "Добро пожаловать в программу «Kovrin»!",
    "Первые шаги",
    "Настройка программы",
    "Информация по программе",
};

// Only the size and weight change, so the family and other attributes still follow the widget's
// own font.
QFont SizedFont(const QFont &ABase, int APointSize, bool ABold = false)
{
    QFont font = ABase;
    font.setPointSize(APointSize);
    font.setBold(ABold);
    return font;
}

// The first steps, in their order: the key of the window each opens, and
// the text of its line (the link in <a>…</a>).
const char *const SFirstSteps[][2] = {
    {"Classes", "1. <a>Классы</a>: выберите класс (резисторы, конденсаторы…) или добавьте свой."},
    {"ElementTypes", "2. <a>Тип элемента</a>: в классе добавьте тип и заполните его параметры."},
    {"ElementAvail", "3. <a>Наличие</a>: занесите детали и укажите место хранения."},
    {"Projects", "4. <a>Проект</a>: соберите устройство из типов элементов."},
    {"Deficit", "5. <a>Что купить</a>: дефицит проекта покажет, чего не хватает."},
};

} // namespace

// Every child is created with this as parent, so Qt deletes it with the window. Either callback
// may be empty, and each is checked before it is called.
TfrmTutopial::TfrmTutopial(TdmMain &ADM, std::function<void()> AOpenSetup,
                           std::function<void(const QString &)> AOpenWindow, QWidget *AParent)
    : QWidget(AParent),
      FDM(ADM),
      FOpenSetup(std::move(AOpenSetup)),
      FOpenWindow(std::move(AOpenWindow)),
      FTitleLabel(new QLabel(this)),
      FPages(new QStackedWidget(this)),
      FNextButton(new QPushButton(QStringLiteral("Далее"), this)),
      FDisableCheckBox(new QCheckBox(QStringLiteral("Больше не показывать это окно"), this))
{
    setObjectName(QStringLiteral("frmTutopial"));
    setWindowTitle(QStringLiteral("Как использовать программу?"));
    setWindowIcon(KVToolIcon(mtiTutorial, QStyle::SP_MessageBoxQuestion));
    setFixedSize(SClientSize);

    // The title strip.
    FTitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    FTitleLabel->setFont(SizedFont(font(), 14, true));
    // Without auto-fill the label stays transparent, and the Window colour set below would not
    // paint the strip.
    FTitleLabel->setAutoFillBackground(true);
    FTitleLabel->setContentsMargins(12, 8, 12, 8);
    QPalette strip = FTitleLabel->palette();
    strip.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    strip.setColor(QPalette::WindowText, Qt::white);
    FTitleLabel->setPalette(strip);

    FPages->setObjectName(QStringLiteral("Pages"));
    // The welcome page has text and no links.
    FPages->addWidget(NewPage(
        QStringLiteral("Этот мастер позволит Вам быстро настроить программу и начать работу с ней."), {}));
    // Each pair keeps its key first and its line second, so the steps stay in the order of
    // SFirstSteps.
    QList<QPair<QString, QString>> steps;
    for (const auto &step : SFirstSteps)
        steps.append({QLatin1String(step[0]), QString::fromUtf8(step[1])});
    // The help link comes after the five numbered steps.
    steps.append({QStringLiteral("FirstStepsHelp"), QStringLiteral("<a>Подробнее о первых шагах</a>")});
    // An empty text makes NewPage add no paragraph. A spacing of 1 instead of the default 8 packs
    // the six link lines tightly.
    FPages->addWidget(NewPage(QString(), steps, 1));
    // These link texts contain no <a>, so NewPage turns each whole line into the link.
    FPages->addWidget(NewPage(QStringLiteral("Настройте программу наиболее комфортным для себя образом."),
                              {{QStringLiteral("SetupHelp"), QStringLiteral("Подробнее о настройках")},
                               {QStringLiteral("Setup"), QStringLiteral("Изменить настройки программы")}}));
    FPages->addWidget(NewPage(
        QStringLiteral("Для получения справки по всем функциям нажмите F1, справка по конкретным справочникам "
                       "доступна так же из контекстного меню. Проверить наличие обновлений Программы и данных, а так "
                       "же получить множество дополнительной информации Вы можете на сайте программы."),
        {{QStringLiteral("Help"), QStringLiteral("Справка по программе")},
         {QStringLiteral("Forum"), QStringLiteral("Обсуждение программы на форуме")}}));

    FNextButton->setObjectName(QStringLiteral("NextButton"));
    FNextButton->setDefault(true);
    FDisableCheckBox->setObjectName(QStringLiteral("DisableCheckBox"));
    // The option is written back only in closeEvent, so toggling the box changes nothing until the
    // window closes.
    FDisableCheckBox->setChecked(FDM.Options().DisableMaster);
    connect(FNextButton, &QPushButton::clicked, this, &TfrmTutopial::NextButtonClick);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 0, 12, 10);
    bottom->addWidget(FDisableCheckBox);
    // The stretch pushes the check box to the left edge and the button to the right.
    bottom->addStretch(1);
    bottom->addWidget(FNextButton);

    auto *layout = new QVBoxLayout(this);
    // Zero margins and spacing let the title strip span the full width and touch the pages below
    // it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FTitleLabel);
    // A stretch factor of 1 gives the pages all the spare height.
    layout->addWidget(FPages, 1);
    layout->addLayout(bottom);

    // Ctrl+Enter closes the window from any of its controls.
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // The keyboard's Return and the keypad's Enter are separate keys, so each one needs its
        // own shortcut.
        auto *shortcut = new QShortcut(key, this);
        // This context limits the shortcut to this window and its children, so it never fires
        // while another window has focus.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // This is the same closing call that the last page's button makes.
        connect(shortcut, &QShortcut::activated, this, [this] { KVCloseWindowFrame(this); });
    }

    // The stack already shows index 0, but without this call the title would stay empty.
    ShowPage(tpWelcome);
}

// The page is created without a parent, and QStackedWidget::addWidget takes ownership of it. The
// labels become children of the page through its layout.
QWidget *TfrmTutopial::NewPage(const QString &AText, const QList<QPair<QString, QString>> &ALinks, int ASpacing)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->setSpacing(ASpacing);
    if (!AText.isEmpty()) {
        auto *text = new QLabel(AText);
        text->setWordWrap(true);
        text->setFont(SizedFont(font(), 10));
        layout->addWidget(text);
    }
    for (const auto &link : ALinks) {
        // A text with "<a>…</a>" has its link inside; a plain one is the link.
        const QString anchor = QStringLiteral("<a href=\"%1\" style=\"color:#1f4e9a;\">").arg(link.first);
        // A text containing <a> keeps its markup unescaped, and only its opening tag is replaced,
        // so "1. <a>X</a>: …" becomes "1. <a href="Classes" …>X</a>: …". A plain text is escaped
        // and wrapped whole.
        const QString html = link.second.contains(QLatin1String("<a>"))
                                 ? QString(link.second).replace(QStringLiteral("<a>"), anchor)
                                 : anchor + link.second.toHtmlEscaped() + QStringLiteral("</a>");
        auto *label = new QLabel(html);
        // Link() looks labels up by this name, so both must build it the same way.
        label->setObjectName(link.first + QStringLiteral("Link"));
        label->setFont(SizedFont(font(), 10));
        // Rich text is forced so that the anchor is always parsed, instead of leaving Qt to guess
        // the format.
        label->setTextFormat(Qt::RichText);
        // The keyboard flag lets Tab move focus to a link and Enter activate it.
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &QLabel::linkActivated, this, &TfrmTutopial::LinkActivated);
        layout->addWidget(label);
    }
    // The trailing stretch keeps the lines at the top of the page.
    layout->addStretch(1);
    return page;
}

QLabel *TfrmTutopial::Link(const QString &AKey) const
{
    // findChild searches every descendant, including the labels inside the pages, and returns
    // nullptr for an unknown key.
    return findChild<QLabel *>(AKey + QStringLiteral("Link"));
}

int TfrmTutopial::CurrentPage() const
{
    return FPages->currentIndex();
}

QString TfrmTutopial::TitleText() const
{
    return FTitleLabel->text();
}

void TfrmTutopial::ShowPage(int APage)
{
    FPages->setCurrentIndex(APage);
    FTitleLabel->setText(QString::fromUtf8(STitles[APage]));
    // The caption reads "Закрыть" only on the last page, which matches what NextButtonClick does
    // there.
    FNextButton->setText(APage == tpInformation ? QStringLiteral("Закрыть") : QStringLiteral("Далее"));
}

void TfrmTutopial::NextButtonClick()
{
    // On the last page the button closes the window instead of advancing, so the index never
    // passes tpInformation.
    if (CurrentPage() == tpInformation)
        KVCloseWindowFrame(this);
    else
        ShowPage(CurrentPage() + 1);
}

void TfrmTutopial::LinkActivated(const QString &AKey)
{
    // The fixed keys are checked first. Any other key, such as "ElementTypes", goes to
    // FOpenWindow("ElementTypes"), and nothing happens when that callback is empty.
    if (AKey == QLatin1String("FirstStepsHelp"))
        KVShowHelpTopic(QStringLiteral("FirstSteps"));
    else if (AKey == QLatin1String("SetupHelp"))
        KVShowHelpTopic(QStringLiteral("Setup"));
    else if (AKey == QLatin1String("Setup")) {
        if (FOpenSetup)
            FOpenSetup();
    } else if (AKey == QLatin1String("Help"))
        KVShowHelpTopic(KVHelpContentsTopic());
    else if (AKey == QLatin1String("Forum"))
        KVOpenWithShell(KVForumUrl());
    else if (FOpenWindow)
        FOpenWindow(AKey);
}

void TfrmTutopial::closeEvent(QCloseEvent *AEvent)
{
    // The option takes the check box state on each close event. QWidget::closeEvent then accepts
    // the event.
    FDM.Options().DisableMaster = FDisableCheckBox->isChecked();
    QWidget::closeEvent(AEvent);
}
