/*
 * Two modal editors for user list files: a plain-text editor whose lines are the entries, and an
 * icon list whose row i holds the description of icon i. Both share the path label (empty when
 * read-only), the save/cancel row (save disabled when read-only) and WriteList, which saves
 * through KVSaveUserListFile and reports a failure. A save that fails answers false and leaves the
 * editor open with its edits; a successful one accepts. KVEditUserList picks the editor by list
 * kind, builds the path in the configuration folder and reloads the list in ADm after a save.
 */
#include "widgets/frmUserListEdit.h"

#include "core/KVImageList.h"
#include "core/KVMessageService.h"
#include "core/TextFile.h"
#include "core/UserLists.h"
#include "core/dmMain.h"
#include "widgets/frmButtonRow.h"
#include "widgets/frmInputText.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Passed as the limit of the input dialog and applied again with left() to its result.
constexpr int SIconDescriptionLength = 255;

QLabel *NewPathLabel(const QString &AFileName, bool AReadOnly, QWidget *AParent)
{
    // A read-only editor shows no path at all; otherwise the path uses the platform's separators.
    auto *label = new QLabel(AReadOnly ? QString() : QDir::toNativeSeparators(AFileName), AParent);
    label->setObjectName(QStringLiteral("PathLabel"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

T_frmButtonRow *NewButtons(const QString &AHelpTopic, bool AReadOnly, QWidget *AParent)
{
    auto *buttons = new T_frmButtonRow(QStringLiteral("&Сохранить"), AParent);
    buttons->CancelButton()->setText(QStringLiteral("&Отмена"));
    buttons->SetHelpTopic(AHelpTopic);
    buttons->AcceptButton()->setEnabled(!AReadOnly);
    return buttons;
}

// Writes the list; on failure the error with the path and the system's
// error number, and false.
bool WriteList(TKVMessageService &AMessages, const QString &AFileName, const QStringList &ALines)
{
    // Filled by KVSaveUserListFile on failure; it stays 0 if the call sets no code.
    int code = 0;
    if (KVSaveUserListFile(AFileName, ALines, nullptr, &code))
        return true;
    AMessages.ShowMessage(QStringLiteral("Ошибка при доступе к файлу %1. Код ошибки %2")
                              .arg(QDir::toNativeSeparators(AFileName))
                              .arg(code),
                          mtError, mbOK);
    return false;
}

} // namespace

// ---------------------------------------------------------------- list editor

TfrmUserListEdit::TfrmUserListEdit(TKVMessageService &AMessages, const QString &AFileName, bool AReadOnly,
                                   QWidget *AParent)
    : QDialog(AParent),
      FMessages(AMessages),
      FFileName(AFileName),
      FReadOnly(AReadOnly),
      FPathLabel(NewPathLabel(AFileName, AReadOnly, this)),
      FTextEdit(new QPlainTextEdit(this)),
      FButtons(NewButtons(QStringLiteral("UserListEdit"), AReadOnly, this))
{
    setObjectName(QStringLiteral("frmUserListEdit"));
    setWindowTitle(QStringLiteral("Пользовательский список"));
    FTextEdit->setObjectName(QStringLiteral("TextEdit"));
    FTextEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    FTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus on instead of inserting a tab character into an entry.
    FTextEdit->setTabChangesFocus(true);
    // The entries are joined with line breaks here and split back by Lines() through KVSplitLines
    // when saving.
    FTextEdit->setPlainText(KVLoadUserListFile(AFileName).join(QLatin1Char('\n')));
    FTextEdit->setReadOnly(AReadOnly);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPathLabel);
    // Stretch 1 gives the text area all the height the path label and buttons leave.
    layout->addWidget(FTextEdit, 1);
    layout->addWidget(FButtons);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmUserListEdit::SaveData);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);
    // The text area takes Enter for new lines; the save button is pressed
    // by the mouse or Alt+С only.
    FButtons->AcceptButton()->setDefault(false);
    FButtons->AcceptButton()->setAutoDefault(false);
    resize(360, 400);
    FTextEdit->setFocus();
}

QPushButton *TfrmUserListEdit::SaveButton() const
{
    return FButtons->AcceptButton();
}

QPushButton *TfrmUserListEdit::CancelButton() const
{
    return FButtons->CancelButton();
}

QStringList TfrmUserListEdit::Lines() const
{
    return KVSplitLines(FTextEdit->toPlainText());
}

bool TfrmUserListEdit::SaveData()
{
    // FReadOnly is checked here as well as by the disabled button, since the slot is public and
    // can be called directly.
    if (FReadOnly || !WriteList(FMessages, FFileName, Lines()))
        return false;
    accept();
    return true;
}

// ---------------------------------------------------------------- icon editor

TfrmIconDescEdit::TfrmIconDescEdit(TKVMessageService &AMessages, const QString &AFileName,
                                   const TKVImageList &AImages, bool AReadOnly, QWidget *AParent)
    : QDialog(AParent),
      FMessages(AMessages),
      FFileName(AFileName),
      FReadOnly(AReadOnly),
      FPathLabel(NewPathLabel(AFileName, AReadOnly, this)),
      FIconList(new QListWidget(this)),
      FButtons(NewButtons(QStringLiteral("IconDescEdit"), AReadOnly, this))
{
    setObjectName(QStringLiteral("frmIconDescEdit"));
    setWindowTitle(QStringLiteral("Описания иконок"));
    FIconList->setObjectName(QStringLiteral("IconList"));
    FIconList->setIconSize(QSize(AImages.TileWidth(), AImages.TileHeight()));
    FIconList->setUniformItemSizes(true);
    FIconList->setAlternatingRowColors(true);
    const QStringList lines = KVLoadUserListFile(AFileName);
    for (int i = 0; i < AImages.Count(); ++i)
        FIconList->addItem(new QListWidgetItem(AImages.Icon(i), i < lines.size() ? lines.at(i) : QString()));
    if (FIconList->count() > 0)
        FIconList->setCurrentRow(0);
    // The filter sees the list's key presses first, so Delete clears a description instead of
    // reaching the list.
    FIconList->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPathLabel);
    layout->addWidget(FIconList, 1);
    layout->addWidget(FButtons);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmIconDescEdit::SaveData);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);
    connect(FIconList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *AItem) { EditDescription(FIconList->row(AItem)); });
    resize(360, 420);
    FIconList->setFocus();
}

QPushButton *TfrmIconDescEdit::SaveButton() const
{
    return FButtons->AcceptButton();
}

QPushButton *TfrmIconDescEdit::CancelButton() const
{
    return FButtons->CancelButton();
}

QStringList TfrmIconDescEdit::Descriptions() const
{
    QStringList descriptions;
    for (int row = 0; row < FIconList->count(); ++row)
        descriptions << FIconList->item(row)->text();
    return descriptions;
}

void TfrmIconDescEdit::EditDescription(int ARow)
{
    QListWidgetItem *item = FIconList->item(ARow);
    // Read-only, or a row with no item (such as -1), leaves the description untouched.
    if (FReadOnly || !item)
        return;
    QString text = item->text();
    if (TfrmInputText::Execute(QStringLiteral("Название иконки"), text, SIconDescriptionLength, false, this))
        item->setText(text.left(SIconDescriptionLength));
}

void TfrmIconDescEdit::ClearDescription(int ARow)
{
    // currentRow() is -1 when no row is current; item() then gives null and nothing happens.
    if (QListWidgetItem *item = FIconList->item(ARow); item && !FReadOnly)
        item->setText(QString());
}

bool TfrmIconDescEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FIconList && AEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        // Only an unmodified Delete is taken; Shift+Delete and the like go on to the list.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            ClearDescription(FIconList->currentRow());
            // True consumes the key so the list never handles it.
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

bool TfrmIconDescEdit::SaveData()
{
    // Descriptions() gives exactly one line per icon, so the file is rewritten to the icon count.
    if (FReadOnly || !WriteList(FMessages, FFileName, Descriptions()))
        return false;
    accept();
    return true;
}

// ---------------------------------------------------------------- openers

bool KVExecuteUserListEdit(TKVMessageService &AMessages, const QString &AFileName, bool AReadOnly, QWidget *AParent)
{
    TfrmUserListEdit editor(AMessages, AFileName, AReadOnly, AParent);
    // accept() is reached only from SaveData after a successful write; Cancel and Escape reject.
    return editor.exec() == QDialog::Accepted;
}

bool KVExecuteIconDescEdit(TKVMessageService &AMessages, const QString &AFileName, const TKVImageList &AImages,
                           bool AReadOnly, QWidget *AParent)
{
    TfrmIconDescEdit editor(AMessages, AFileName, AImages, AReadOnly, AParent);
    return editor.exec() == QDialog::Accepted;
}

bool KVEditUserList(TdmMain &ADm, TKVMessageService &AMessages, TKVUserList AList, QWidget *AParent)
{
    // The file name depends on the list kind and sits in the configuration folder.
    const QString fileName = QDir(ADm.ConfigFolder()).filePath(KVUserListFileName(AList));
    const bool readOnly = ADm.AppDriveReadOnly();
    bool saved = false;
    // The icon lists edit against the class or project image list; the two plain lists share the
    // text editor.
    switch (AList) {
    case TKVUserList::ClassIconDesc:
        saved = KVExecuteIconDescEdit(AMessages, fileName, ADm.ImageList(ilrElementClass), readOnly, AParent);
        break;
    case TKVUserList::ProjectIconDesc:
        saved = KVExecuteIconDescEdit(AMessages, fileName, ADm.ImageList(ilrProject), readOnly, AParent);
        break;
    case TKVUserList::PinNameDesc:
    case TKVUserList::ProjectCategoryDesc:
        saved = KVExecuteUserListEdit(AMessages, fileName, readOnly, AParent);
        break;
    }
    if (saved)
        ADm.UserLists().Reload(ADm.ConfigFolder(), AList);
    return saved;
}
