#pragma once

#include "widgets/KVChildWindow.h"
#include "books/BookHost.h"
#include "books/core/BookTypes.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class T_frmBook;
class T_frmSelectCancel;
struct TKVWindowKey;

// The book window: a child window of the main window that holds the list
// frame in action state. One per book (per mode and owner for the books
// that have them).
class TfrmBook : public TKVDataWindow, public IKVBookList
{
    Q_OBJECT
public:
    // Takes ownership of the frame.
    TfrmBook(T_frmBook *AFrame, QWidget *AParent = nullptr);

    // Initialises the frame in action state and sets the caption.
    void Init();
    // Applies the remembered size once the window sits in its frame: the
    // width when at least the book's minimum width, the height likewise.
    // The window cannot be made smaller than that minimum.
    void ApplyRememberedSize();

    T_frmBook *Frame() const { return FFrame; }

    QString BookKind() const override;
    void ExternalUpdateItemListByPKey(quint32 ADBId, quint32 AId, TKVItemActionType AActionType) override;
    QString HelpTopic() const override;

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    T_frmBook *FFrame;
    bool FUnInitDone = false;
};

// Opens the book window of AKey, or brings the open one to the front.
// ACreateWindow makes the book's window when one must be made; it is
// initialised, registered, shown and given its remembered size.
QWidget *KVOpenBookWindow(TKVBookHost &AHost, const TKVWindowKey &AKey,
                          const std::function<TfrmBook *()> &ACreateWindow);

// The select dialog of a book: the frame without action state and the
// buttons "Выбрать" and "Отмена".
//
// It chooses only a row the user selected: "Выбрать" is enabled while a
// row is selected, Enter on a selected row or a double click chooses it,
// Enter in the filter line applies the filter and a second Enter chooses
// the selected row or the single row left (see T_frmBook::RowChosen);
// Escape cancels. Opened for the first time it is large enough for every
// column and KVSelectRows rows (within the screen); afterwards it takes the
// size it had when it closed last, per book. It opens below the field that
// called it (see SetAnchor), kept on the screen.
class TfrmSelectBook : public QDialog
{
    Q_OBJECT
public:
    // Takes ownership of the frame; preselects (ADBId, AId) when AId is not 0.
    // The calling field is taken as the widget with the focus in AParent's
    // window, or the button under the pointer (a "…" button just clicked):
    // SetAnchor names another.
    TfrmSelectBook(T_frmBook *AFrame, quint32 ADBId, quint32 AId, QWidget *AParent = nullptr);

    static constexpr int KVSelectRows = 15;

    T_frmBook *Frame() const { return FFrame; }
    T_frmSelectCancel *Buttons() const { return FButtons; }
    // The answer after the dialog closed: the selected row on "Выбрать"
    // (Select false when none was selected), Select false on "Отмена".
    const TKVSelectedItemDBData &Result() const { return FResult; }

    // Opens with the text in the filter line, applied, and the focus there
    // (a field whose typed text found no single record).
    void SetFilterText(const QString &AText);
    // The field the dialog opens beside; null: centred on its parent.
    void SetAnchor(QWidget *AAnchor);
    QWidget *Anchor() const { return FAnchor; }

    // Runs the dialog modally and answers the chosen record.
    static TKVSelectedItemDBData Execute(T_frmBook *AFrame, quint32 ADBId, quint32 AId, QWidget *AParent);
    // The filter the next select dialog made opens with (a text typed into
    // a choice field); empty for none. The caller empties it again after.
    static void SetNextFilter(const QString &AFilter);

    void done(int AResult) override;
    void setVisible(bool AVisible) override;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void PlaceBesideAnchor();

    T_frmBook *FFrame;
    T_frmSelectCancel *FButtons;
    quint32 FSelectDBId;
    quint32 FSelectId;
    QPointer<QWidget> FAnchor;
    bool FFilterGiven = false;
    bool FPlaced = false;
    bool FShownOnce = false;
    bool FUnInitDone = false;
    TKVSelectedItemDBData FResult;
};

// Where a dialog of ASize opens beside the field AField (global
// coordinates) inside the screen area AAvailable: below the field at its
// left edge, above it when there is more room there, moved in from the
// screen's edges.
QPoint KVPlaceBeside(const QRect &AField, const QSize &ASize, const QRect &AAvailable);
