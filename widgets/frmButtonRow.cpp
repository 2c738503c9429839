/*
 * Builds the button row of the dialogs. The constructor lays out a help button on the left and the
 * accepting and cancelling buttons on the right, and passes the two clicks on as signals. The two
 * subclasses only choose the accepting caption. SetHelpTopic stores the topic that the help button
 * reads when it is clicked. KVInstallHelpTopic gives any window an F1 action, which also serves as
 * the only item of that window's context menu.
 */
#include "widgets/frmButtonRow.h"

#include "widgets/frmHelp.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>

T_frmButtonRow::T_frmButtonRow(const QString &AAcceptText, QWidget *AParent)
    : QWidget(AParent),
      FAcceptButton(new QPushButton(AAcceptText, this)),
      FCancelButton(new QPushButton(QStringLiteral("Отмена"), this)),
      FHelpButton(new QPushButton(QStringLiteral("&Помощь"), this))
{
    FAcceptButton->setObjectName(QStringLiteral("AcceptButton"));
    FCancelButton->setObjectName(QStringLiteral("CancelButton"));
    FHelpButton->setObjectName(QStringLiteral("HelpButton"));
    // Enter presses the button that has the focus; with the focus on any
    // other control it presses the accepting button. In a dialog a focused
    // auto-default button stands in for the default one until it loses the
    // focus.
    FAcceptButton->setDefault(true);
    for (QPushButton *button : {FAcceptButton, FCancelButton, FHelpButton})
        button->setAutoDefault(true);
    // The help button stays hidden until SetHelpTopic receives a non-empty topic.
    FHelpButton->setVisible(false);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FHelpButton);
    // The stretch takes all spare width, so the help button stays at the left edge and the other
    // two are pushed to the right.
    layout->addStretch(1);
    layout->addWidget(FAcceptButton);
    layout->addWidget(FCancelButton);

    connect(FAcceptButton, &QPushButton::clicked, this, &T_frmButtonRow::AcceptClicked);
    connect(FCancelButton, &QPushButton::clicked, this, &T_frmButtonRow::CancelClicked);
    // The lambda reads FHelpTopic at click time, so a later SetHelpTopic changes the page that
    // opens without any reconnecting.
    connect(FHelpButton, &QPushButton::clicked, this, [this] { KVShowHelpTopic(FHelpTopic); });
}

void T_frmButtonRow::SetHelpTopic(const QString &ATopic)
{
    FHelpTopic = ATopic;
    // An empty topic hides the button again.
    FHelpButton->setVisible(!ATopic.isEmpty());
}

T_frmOkCancel::T_frmOkCancel(QWidget *AParent)
    : T_frmButtonRow(QStringLiteral("OK"), AParent)
{
}

T_frmSelectCancel::T_frmSelectCancel(QWidget *AParent)
    : T_frmButtonRow(QStringLiteral("Выбрать"), AParent)
{
}

void KVInstallHelpTopic(QWidget *AWindow, const QString &ATopic)
{
    auto *help = new QAction(QStringLiteral("&Помощь"), AWindow);
    help->setObjectName(QStringLiteral("HelpAction"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    // ATopic is captured by value, so the topic is fixed when the action is installed.
    QObject::connect(help, &QAction::triggered, AWindow, [ATopic] { KVShowHelpTopic(ATopic); });
    AWindow->addAction(help);
    // ActionsContextMenu makes the window's actions its right-click menu, and this replaces
    // whatever context-menu policy the window had before.
    AWindow->setContextMenuPolicy(Qt::ActionsContextMenu);
}
