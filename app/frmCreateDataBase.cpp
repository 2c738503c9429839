/*
 * Lets the user make a new user database. The dialog proposes a free file name in the documents
 * folder, a description and an identifier from KVProposeDBId, and OK checks the entries before
 * calling KVCreateUserDatabase. Each refusal is shown as a warning, the focus moves to the field
 * at fault, and the dialog stays open. Only a database actually made accepts the dialog and
 * records its absolute file name. The file edit shows native separators, and both the browse
 * button and OK convert them back before using the path.
 */
#include "app/frmCreateDataBase.h"

#include "core/KVMessageService.h"
#include "model/Errors.h"
#include "schema/KVStarterData.h"
#include "widgets/frmButtonRow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char SFileFilter[] = "Kovrin DataBase (*.fdb)";

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is used when the platform gives no documents location or that location is
    // not an existing folder.
    return documents.isEmpty() || !QFileInfo(documents).isDir() ? QDir::homePath() : documents;
}

} // namespace

QString TfrmCreateDataBase::ProposedFileName(const QString &AFolder)
{
    const QDir folder(AFolder);
    QString name = folder.filePath(QStringLiteral("Мои компоненты.fdb"));
    // Numbering starts at 2 and stops at the first free name: with the plain name and "2" already
    // taken, the answer ends in "3".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = folder.filePath(QStringLiteral("Мои компоненты %1.fdb").arg(n));
    // The name is shown with native separators, which BrowseButtonClick and OkButtonClick convert
    // back.
    return QDir::toNativeSeparators(name);
}

TfrmCreateDataBase::TfrmCreateDataBase(TKVMessageService &AMessages, const std::vector<quint32> &AUsedDBIds,
                                       QWidget *AParent)
    : QDialog(AParent),
      FMessages(AMessages),
      FUsedDBIds(AUsedDBIds),
      FFileEdit(new QLineEdit(this)),
      FBrowseButton(new QToolButton(this)),
      FDescriptionEdit(new QLineEdit(this)),
      FDBIdEdit(new QLineEdit(this)),
      FDBIdNote(new QLabel(this)),
      FButtons(new T_frmOkCancel(this))
{
    setObjectName(QStringLiteral("frmCreateDataBase"));
    setWindowTitle(QStringLiteral("Создание базы данных"));
    KVInstallHelpTopic(this, QStringLiteral("FirstSteps"));
    FButtons->SetHelpTopic(QStringLiteral("FirstSteps"));

    FFileEdit->setObjectName(QStringLiteral("FileEdit"));
    FBrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FDBIdEdit->setObjectName(QStringLiteral("DBIdEdit"));
    FDBIdNote->setObjectName(QStringLiteral("DBIdNote"));

    FFileEdit->setText(ProposedFileName(DocumentsFolder()));
    FFileEdit->setMinimumWidth(420);
    FBrowseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    FBrowseButton->setToolTip(QStringLiteral("Выбрать папку и имя файла"));
    FDescriptionEdit->setText(QStringLiteral("Мои компоненты"));
    FDescriptionEdit->setMaxLength(255);
    // The proposal avoids the known ids, but OK checks the number again with KVNewDBIdRefusal,
    // because the user may type another.
    FDBIdEdit->setText(QString::number(KVProposeDBId(FUsedDBIds)));
    // The validator allows 1 to 10 digits only, which caps the text at 9999999999, so the range
    // itself is checked on OK.
    FDBIdEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,10}")), this));
    FDBIdNote->setText(QStringLiteral("Пакеты, выгруженные из этой базы, несут этот номер; "
                                      "предложенное случайное число менять не нужно."));
    QFont small = FDBIdNote->font();
    // The note is drawn at 90% of the dialog font's size.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    FDBIdNote->setFont(small);

    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(4);
    fileRow->addWidget(FFileEdit, 1);
    fileRow->addWidget(FBrowseButton);

    auto *fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->addRow(QStringLiteral("Файл базы данных"), fileRow);
    fields->addRow(QStringLiteral("Описание"), FDescriptionEdit);
    fields->addRow(QStringLiteral("Идентификатор (DBID)"), FDBIdEdit);
    fields->addRow(QString(), FDBIdNote);

    auto *intro = new QLabel(QStringLiteral("Новая база данных получит начальный каталог: единицы измерения, "
                                            "корпуса, классы с базовыми параметрами и места хранения."),
                             this);
    intro->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(FButtons);

    connect(FBrowseButton, &QToolButton::clicked, this, &TfrmCreateDataBase::BrowseButtonClick);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmCreateDataBase::OkButtonClick);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);

    // The focus starts on the description, because the file and the identifier come already
    // proposed.
    FDescriptionEdit->setFocus();
}

bool TfrmCreateDataBase::Execute(TKVMessageService &AMessages, const std::vector<quint32> &AUsedDBIds,
                                 QString &AFileName, QWidget *AParent)
{
    TfrmCreateDataBase dialog(AMessages, AUsedDBIds, AParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AFileName = dialog.FileName();
    return true;
}

void TfrmCreateDataBase::BrowseButtonClick()
{
    const QString current = QDir::fromNativeSeparators(FFileEdit->text().trimmed());
    // The save dialog opens in the folder of the typed name, made absolute against the current
    // folder, or in the documents folder when the edit is empty.
    const QString folder = current.isEmpty() ? DocumentsFolder() : QFileInfo(current).absolutePath();
    const QString fileName = FMessages.GetSaveFileName(QStringLiteral("Создать базу данных"), folder,
                                                       QString::fromLatin1(SFileFilter));
    // A cancel leaves the edit unchanged.
    if (!fileName.isEmpty())
        FFileEdit->setText(QDir::toNativeSeparators(fileName));
}

void TfrmCreateDataBase::OkButtonClick()
{
    QString fileName = QDir::fromNativeSeparators(FFileEdit->text().trimmed());
    if (fileName.isEmpty()) {
        FMessages.Warning(QStringLiteral("Укажите файл новой базы данных."));
        FFileEdit->setFocus();
        return;
    }
    // For example, "parts" becomes "parts.fdb", while a name that has any suffix keeps it.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".fdb");
    // A relative name is resolved against the working folder before the existence check, and that
    // absolute name is what OK records.
    fileName = QFileInfo(fileName).absoluteFilePath();
    // Creation never overwrites a file, even one made after the name was proposed.
    if (QFileInfo::exists(fileName)) {
        FMessages.Warning(QStringLiteral("Файл %1 уже есть. Новая база данных не заменяет существующий файл: "
                                         "укажите другое имя.")
                              .arg(QDir::toNativeSeparators(fileName)));
        FFileEdit->setFocus();
        return;
    }
    bool number = false;
    const QString dbidText = FDBIdEdit->text().trimmed();
    // toULongLong fails on empty text, so an empty field gets the range message; a number goes to
    // KVNewDBIdRefusal, and an empty answer means it is accepted.
    const qulonglong dbid = dbidText.toULongLong(&number);
    const QString refusal = number ? KVNewDBIdRefusal(dbid, FUsedDBIds)
                                   : QStringLiteral("Идентификатор базы данных — целое число от 1011 до 4294967295.");
    if (!refusal.isEmpty()) {
        FMessages.Warning(refusal);
        FDBIdEdit->setFocus();
        FDBIdEdit->selectAll();
        return;
    }
    // The cursor is restored by hand on both paths, and only EKVError is caught.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        KVCreateUserDatabase(fileName, quint32(dbid), FDescriptionEdit->text().trimmed());
    } catch (const EKVError &e) {
        QApplication::restoreOverrideCursor();
        FMessages.ShowError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    // FFileName is set only after creation succeeded, so Execute reports a file that was made.
    FFileName = fileName;
    accept();
}
