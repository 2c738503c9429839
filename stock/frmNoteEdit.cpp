/*
 * Implements the note card on top of TfrmBookEdit, whose overridden hooks load, show, check,
 * collect and store one TKVNote held in FNote. The marker is kept in FMarker and the text in the
 * text edit; neither reaches FNote until TakeInputs copies them in, after which UpdateData or
 * InsertData writes FNote to the database. The marker menu has one action per marker plus one for
 * none, indexed so that action marker+1 stands for marker; ChooseMarker and ShowRecord both check
 * that action.
 */
#include "stock/frmNoteEdit.h"

#include "books/BookInputs.h"
#include "core/KVImageList.h"
#include "core/dmMain.h"
#include "stock/core/NoteBook.h"
#include "stock/frmNote.h"

#include <QActionGroup>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// FNote starts as an empty note with id 0, so Id() and the text are valid before any record is
// loaded. The menu is parented to its button.
TfrmNoteEdit::TfrmNoteEdit(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FNote(std::make_unique<TKVNote>(0)),
      FTextEdit(new TKVLimitedTextEdit(KVNoteTextLength, this)),
      FMarkerButton(new QToolButton(this)),
      FMarkerMenu(new QMenu(FMarkerButton))
{
    FTextEdit->setObjectName(QStringLiteral("TextEdit"));
    FTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMarkerButton->setObjectName(QStringLiteral("MarkerButton"));
    FMarkerButton->setText(QStringLiteral("Маркер"));
    FMarkerButton->setToolTip(QStringLiteral("Маркер заметки"));
    FMarkerButton->setIcon(KVToolIcon(mtiNotes, QStyle::SP_FileDialogInfoView));
    FMarkerButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FMarkerButton->setPopupMode(QToolButton::InstantPopup);
    FMarkerButton->setMenu(FMarkerMenu);
    FMarkerMenu->setObjectName(QStringLiteral("MarkerMenu"));
    FMarkerMenu->setToolTipsVisible(true);
    FillMarkerMenu();
    ToolBar()->addWidget(FMarkerButton);

    BodyLayout()->addWidget(FTextEdit, 1);
    // Each text change is reported to the base card through InputChanged.
    WatchInput(FTextEdit);
    connect(FTextEdit, &QPlainTextEdit::textChanged, this, &TfrmNoteEdit::InputChanged);
    resize(440, 300);
    setMinimumSize(380, 180);
}

TfrmNoteEdit::~TfrmNoteEdit() = default;

void TfrmNoteEdit::FillMarkerMenu()
{
    const TKVImageList &markers = Host().Dm().ImageList(ilrNoteMarker);
    // The action group makes the checkable items exclusive, so checking one unchecks the previous
    // one.
    auto *group = new QActionGroup(this);
    // The first item has no picture; a blank one keeps it as high as the rest.
    QPixmap blank(markers.TileWidth(), markers.TileHeight());
    blank.fill(Qt::transparent);
    // The loop starts at -1 for "no marker", so the action at position i stands for marker i-1.
    // For example, marker 3 is action 4, with the tooltip "Маркер 4".
    for (int marker = -1; marker < KVNoteMarkerCount; ++marker) {
        QAction *item = FMarkerMenu->addAction(marker < 0 ? QIcon(blank) : markers.Icon(marker), QString());
        item->setToolTip(marker < 0 ? QStringLiteral("Без маркера") : QStringLiteral("Маркер %1").arg(marker + 1));
        item->setCheckable(true);
        group->addAction(item);
        // marker is captured by value, so each item keeps its own number.
        connect(item, &QAction::triggered, this, [this, marker] { ChooseMarker(marker); });
        FMarkerActions << item;
    }
}

void TfrmNoteEdit::ChooseMarker(int AMarker)
{
    // In read-only mode a choice is ignored, even though the button is already disabled.
    if (ReadOnly())
        return;
    // Out-of-range numbers fall back to "no marker". With 16 markers, 16 becomes -1 while 15 stays
    // 15.
    FMarker = (AMarker >= 0 && AMarker < KVNoteMarkerCount) ? AMarker : -1;
    ShowMarker();
    InputChanged();
}

void TfrmNoteEdit::ShowMarker()
{
    // Checks action FMarker+1; the action group clears the earlier check.
    FMarkerActions.at(FMarker + 1)->setChecked(true);
}

QString TfrmNoteEdit::BookKind() const
{
    return TKVNoteBookData::Kind();
}

QString TfrmNoteEdit::CardKind() const
{
    return KVNoteCardKind();
}

QString TfrmNoteEdit::NewCardName() const
{
    return KVNoteCardName(FNote->Text());
}

void TfrmNoteEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    FNote = std::make_unique<TKVNote>(AId);
    // A new note (AId 0) gets no marker, the default text, the current time as its creation time,
    // and a null update time.
    if (AId == 0)
        FNote->UpdateData(-1, KVNoteText::NewNoteText(), QDateTime::currentDateTime(), QDateTime());
}

TKVBookResult TfrmNoteEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    return KVLoadNote(Host().Dm(), AId, *FNote);
}

QString TfrmNoteEdit::RecordCardName() const
{
    return KVNoteCardName(FNote->Text());
}

void TfrmNoteEdit::ShowRecord()
{
    // The stored marker is copied into FMarker, so menu choices start from it.
    FMarker = FNote->Marker();
    ShowMarker();
    FTextEdit->setPlainText(FNote->Text());
}

void TfrmNoteEdit::SetInputsReadOnly(bool AReadOnly)
{
    FTextEdit->setReadOnly(AReadOnly);
    FMarkerButton->setEnabled(!AReadOnly);
}

void TfrmNoteEdit::PresetNewName(const QString &ANewName)
{
    Q_UNUSED(ANewName)
    FTextEdit->selectAll();
    FTextEdit->setFocus();
}

bool TfrmNoteEdit::CheckInputs()
{
    // Text that is empty or only whitespace blocks saving and moves focus to the text; this method
    // shows no message itself.
    if (FTextEdit->toPlainText().trimmed().isEmpty()) {
        FTextEdit->setFocus();
        return false;
    }
    return true;
}

void TfrmNoteEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // This is the only place where the marker and text reach FNote.
    FNote->UpdateData(FMarker, FTextEdit->toPlainText(), ACreated, AUpdated);
}

bool TfrmNoteEdit::UpdateData()
{
    return KVUpdateNote(Host().Dm(), *FNote);
}

bool TfrmNoteEdit::InsertData()
{
    return KVInsertNote(Host().Dm(), *FNote);
}

void TfrmNoteEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    Q_UNUSED(ADBId)
    KVOpenNoteCard(Host(), AId, ACopy);
}
