#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;
class T_frmOkCancel;
class TKVMessageService;

// "Создание базы данных": the file of a new user database (proposed in the
// user's documents), its description and its identifier for exchange
// (DBID, proposed as a random free number). OK makes the database with the
// starter catalogue (KVCreateUserDatabase, as the schema tool's create
// does) and closes the dialog; a refused entry or a failure is told through
// the message service and the dialog stays with what the user typed.
class TfrmCreateDataBase : public QDialog
{
    Q_OBJECT
public:
    // AUsedDBIds: the identifiers of databases the program knows (the open
    // one, those whose packages it imported); they are not proposed and are
    // refused.
    TfrmCreateDataBase(TKVMessageService &AMessages, const std::vector<quint32> &AUsedDBIds,
                       QWidget *AParent = nullptr);

    // Shows the dialog; answers whether a database was made, and its file
    // in AFileName.
    static bool Execute(TKVMessageService &AMessages, const std::vector<quint32> &AUsedDBIds, QString &AFileName,
                        QWidget *AParent = nullptr);

    // The file made by the last OK.
    const QString &FileName() const { return FFileName; }

    QLineEdit *FileEdit() const { return FFileEdit; }
    QLineEdit *DescriptionEdit() const { return FDescriptionEdit; }
    QLineEdit *DBIdEdit() const { return FDBIdEdit; }

    // The file proposed in AFolder: "Мои компоненты.fdb", numbered when
    // such a file is there already.
    static QString ProposedFileName(const QString &AFolder);

public slots:
    void BrowseButtonClick();
    void OkButtonClick();

private:
    TKVMessageService &FMessages;
    std::vector<quint32> FUsedDBIds;
    QLineEdit *FFileEdit;
    QToolButton *FBrowseButton;
    QLineEdit *FDescriptionEdit;
    QLineEdit *FDBIdEdit;
    QLabel *FDBIdNote;
    T_frmOkCancel *FButtons;
    QString FFileName;
};
