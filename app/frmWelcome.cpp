/*
 * Builds a modal start dialog with a title, three choice buttons each followed by a wrapped note,
 * and a Close box. Clicking a choice stores it in FChoice and accepts the dialog, while Close
 * rejects it and leaves wcNone. Execute runs the dialog on the stack and returns the stored
 * choice, and Button finds a choice's button by the object name that AddChoice gives it.
 */
#include "app/frmWelcome.h"

#include "app/KVProgramInfo.h"
#include "widgets/frmButtonRow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmWelcome::TfrmWelcome(bool ADemoAvailable, QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("Добро пожаловать"));
    KVInstallHelpTopic(this, QStringLiteral("FirstSteps"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    auto *title = new QLabel(QStringLiteral("Добро пожаловать в программу «%1»!").arg(KVApplicationTitle()), this);
    QFont big = title->font();
    // The title is 1.4 times the default size, so a 9-point font becomes 12.6 points.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    auto *intro = new QLabel(QStringLiteral("С чего начать?"), this);
    layout->addWidget(intro);

    // AddChoice appends to the dialog's layout, so the order of these calls is the order on
    // screen, and they must come after the layout is created.
    QPushButton *demo = AddChoice(wcOpenDemo, QStringLiteral("Открыть демонстрационную базу"),
                                  QStringLiteral("Готовый каталог с примерами: можно смотреть и пробовать, "
                                                 "но не выгружать данные."));
    // A disabled button cannot be clicked, so wcOpenDemo is never returned when ADemoAvailable is
    // false.
    demo->setEnabled(ADemoAvailable);
    QPushButton *create = AddChoice(wcCreate, QStringLiteral("Создать свою базу данных"),
                                    QStringLiteral("Новая база с единицами, корпусами, классами и местами "
                                                   "хранения — для своих компонентов."));
    AddChoice(wcOpenFile, QStringLiteral("Открыть файл базы данных…"),
              QStringLiteral("База данных, которая у Вас уже есть."));
    // All choices have auto-default turned off, so Enter presses only this button, wherever focus
    // moves.
    create->setDefault(true);
    create->setFocus();

    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addSpacing(4);
    layout->addWidget(close);
}

QPushButton *TfrmWelcome::AddChoice(TChoice AChoice, const QString &AText, const QString &ANote)
{
    auto *button = new QPushButton(AText, this);
    // The name is "Choice" followed by the enum value, so wcCreate gives "Choice2", and Button
    // rebuilds the same name.
    button->setObjectName(QStringLiteral("Choice%1").arg(int(AChoice)));
    button->setMinimumHeight(40);
    button->setAutoDefault(false);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    button->setFont(font);
    auto *note = new QLabel(ANote, this);
    note->setWordWrap(true);
    note->setIndent(8);
    // This cast relies on the dialog's layout being the QVBoxLayout created in the constructor.
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->addWidget(button);
    box->addWidget(note);
    // The choice is captured by value and stored before accept(), so Choice() already holds it
    // when exec() returns.
    connect(button, &QPushButton::clicked, this, [this, AChoice] {
        FChoice = AChoice;
        accept();
    });
    return button;
}

QPushButton *TfrmWelcome::Button(TChoice AChoice) const
{
    return findChild<QPushButton *>(QStringLiteral("Choice%1").arg(int(AChoice)));
}

TfrmWelcome::TChoice TfrmWelcome::Execute(bool ADemoAvailable, QWidget *AParent)
{
    // exec() blocks until the dialog closes. When it is closed or rejected without a choice,
    // Choice() keeps wcNone.
    TfrmWelcome dialog(ADemoAvailable, AParent);
    dialog.exec();
    return dialog.Choice();
}
