#include "app/frmAliasEdit.h"

#include "core/KVMessageService.h"
#include "widgets/frmButtonRow.h"
#include "app/frmConnect.h"
#include "model/KVTypes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmAliasEdit::TfrmAliasEdit(const QString &AName, const QString &AFileName, TKVMessageService &AMessages,
                             QWidget *AParent)
    : QDialog(AParent),
      FMessages(AMessages),
      FNameEdit(new QLineEdit(this)),
      FFileNameEdit(new QLineEdit(this)),
      FBrowseButton(new QToolButton(this)),
      FButtons(new T_frmOkCancel(this))
{
    setObjectName(QStringLiteral("frmAliasEdit"));
    setWindowTitle(QStringLiteral("Учетная запись"));
    KVInstallHelpTopic(this, QStringLiteral("DBAlias"));
    FButtons->SetHelpTopic(QStringLiteral("DBAlias"));

    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FFileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    FBrowseButton->setObjectName(QStringLiteral("BrowseButton"));

    // The limit holds for typing and pasting; a longer name handed in is
    // shown whole rather than cut behind the caller's back.
    FNameEdit->setMaxLength(qMax(KVNameLength, int(AName.size())));
    FNameEdit->setText(AName);
    FFileNameEdit->setText(AFileName);
    FFileNameEdit->setMinimumWidth(380);

    FBrowseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    FBrowseButton->setToolTip(QStringLiteral("Открыть базу данных"));

    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(4);
    fileRow->addWidget(FFileNameEdit, 1);
    fileRow->addWidget(FBrowseButton);

    auto *fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->addRow(QStringLiteral("Название"), FNameEdit);
    fields->addRow(QStringLiteral("Файл базы данных"), fileRow);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(FButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FBrowseButton, &QToolButton::clicked, this, &TfrmAliasEdit::BrowseButtonClick);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmAliasEdit::OkButtonClick);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);

    FNameEdit->setFocus();
}

bool TfrmAliasEdit::Execute(QString &AName, QString &AFileName, TKVMessageService &AMessages, QWidget *AParent)
{
    TfrmAliasEdit dialog(AName, AFileName, AMessages, AParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AName = dialog.AliasName();
    AFileName = dialog.AliasFileName();
    return true;
}

void TfrmAliasEdit::BrowseButtonClick()
{
    const QString fileName = KVBrowseDataBaseFile(FMessages, QString());
    if (!fileName.isEmpty())
        FFileNameEdit->setText(fileName);
}

void TfrmAliasEdit::OkButtonClick()
{
    if (FNameEdit->text().trimmed().isEmpty()) {
        FNameEdit->setFocus();
        return;
    }
    if (FFileNameEdit->text().trimmed().isEmpty()) {
        FFileNameEdit->setFocus();
        return;
    }
    FAliasName = FNameEdit->text();
    FAliasFileName = FFileNameEdit->text();
    accept();
}
