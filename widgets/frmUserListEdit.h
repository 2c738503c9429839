#pragma once

#include "core/UserLists.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class T_frmButtonRow;
class TKVImageList;
class TKVMessageService;
class TdmMain;

// The editors of the user lists kept as text files in the program folder
// (core/UserLists.h): "Пользовательский список" for the plain lists, one
// entry per line, and "Описания иконок" for the lists whose line i
// describes icon i of an image list. Both load the file when it exists,
// show its path, and write it through a temporary file that replaces the
// old one only when complete ("&Сохранить" closes with OK after a
// successful write). A failed write shows "Ошибка при доступе к файлу %s.
// Код ошибки %d" and the editor stays open with its changes. "&Отмена" and
// Escape close without writing.
//
// Read-only (the program folder lies on a drive counted read-only): no
// path, nothing can be changed or saved.

class TfrmUserListEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmUserListEdit(TKVMessageService &AMessages, const QString &AFileName, bool AReadOnly,
                     QWidget *AParent = nullptr);

    QLabel *PathLabel() const { return FPathLabel; }
    QPlainTextEdit *TextEdit() const { return FTextEdit; }
    QPushButton *SaveButton() const;
    QPushButton *CancelButton() const;
    // The entries as the text area holds them: its lines, a line break at
    // the very end starting no further entry.
    QStringList Lines() const;

public slots:
    // Writes the entries and closes with OK; false when the write failed.
    bool SaveData();

private:
    TKVMessageService &FMessages;
    QString FFileName;
    bool FReadOnly;
    QLabel *FPathLabel;
    QPlainTextEdit *FTextEdit;
    T_frmButtonRow *FButtons;
};

class TfrmIconDescEdit : public QDialog
{
    Q_OBJECT
public:
    // One row per icon of AImages, with line i of the file as the
    // description of icon i (empty when the file is shorter).
    TfrmIconDescEdit(TKVMessageService &AMessages, const QString &AFileName, const TKVImageList &AImages,
                     bool AReadOnly, QWidget *AParent = nullptr);

    QLabel *PathLabel() const { return FPathLabel; }
    QListWidget *IconList() const { return FIconList; }
    QPushButton *SaveButton() const;
    QPushButton *CancelButton() const;
    // One description per icon, in icon order.
    QStringList Descriptions() const;

    // Double click: the description of ARow in the one-line input "Название
    // иконки" (at most 255 characters); OK replaces it.
    void EditDescription(int ARow);
    // Delete: the description of ARow becomes empty.
    void ClearDescription(int ARow);

public slots:
    // Writes one line per icon and closes with OK; false when the write
    // failed. Lines of the file beyond the last icon are dropped.
    bool SaveData();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TKVMessageService &FMessages;
    QString FFileName;
    bool FReadOnly;
    QLabel *FPathLabel;
    QListWidget *FIconList;
    T_frmButtonRow *FButtons;
};

// Opens the editor modally; true when it closed with OK (after a save).
bool KVExecuteUserListEdit(TKVMessageService &AMessages, const QString &AFileName, bool AReadOnly,
                           QWidget *AParent = nullptr);
bool KVExecuteIconDescEdit(TKVMessageService &AMessages, const QString &AFileName, const TKVImageList &AImages,
                           bool AReadOnly, QWidget *AParent = nullptr);

// Edits one of the program's four lists, the file in the program folder,
// with its editor (the icon lists with the class or project icons), read-only
// when the program folder's drive counts read-only. After OK the file is
// read again into the list of ADm. True when the list was saved.
bool KVEditUserList(TdmMain &ADm, TKVMessageService &AMessages, TKVUserList AList, QWidget *AParent = nullptr);
