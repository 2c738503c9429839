#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QToolButton;
class T_frmOkCancel;
class TKVMessageService;

// The editor of one named account (alias): a name and a database file. The
// name must not be blank, nor the file name; neither the uniqueness of the
// name nor the existence of the file is tested.
class TfrmAliasEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmAliasEdit(const QString &AName, const QString &AFileName, TKVMessageService &AMessages,
                  QWidget *AParent = nullptr);

    // Shows the dialog filled with AName and AFileName. On OK answers true and
    // sets both to the texts as typed; on cancel answers false and leaves
    // them alone.
    static bool Execute(QString &AName, QString &AFileName, TKVMessageService &AMessages,
                        QWidget *AParent = nullptr);

    const QString &AliasName() const { return FAliasName; }
    const QString &AliasFileName() const { return FAliasFileName; }

public slots:
    void BrowseButtonClick();
    void OkButtonClick();

private:
    TKVMessageService &FMessages;
    QLineEdit *FNameEdit;
    QLineEdit *FFileNameEdit;
    QToolButton *FBrowseButton;
    T_frmOkCancel *FButtons;
    QString FAliasName;
    QString FAliasFileName;
};
