/*
 * Implements the shared edit card: the constructor builds the tool bar (copy, save, save and
 * close, close, info) and an empty body layout, and the rest moves one record through opening,
 * editing, saving and closing using the hooks a book's card supplies. Init prepares the record
 * (new, copy or loaded), decides whether it is read-only and shows it while change tracking is
 * held off. SaveItem checks the inputs, compares the stored U_TIMESTAMP with the one read on
 * opening, updates or inserts, registers the card again and tells the book's lists. KVOpenBookCard
 * either brings an open card forward or creates, initialises, registers and shows a new one.
 */
#include "books/frmBookEdit.h"
#include "books/ChoiceTyping.h"

#include "widgets/KVWindowRegistry.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "widgets/frmHelp.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

TfrmBookEdit::TfrmBookEdit(TKVBookHost &AHost, QWidget *AParent)
    : TKVDataWindow(AParent), FHost(AHost)
{
    // The card deletes itself once closed, so only a card that was never shown (Init failed) is
    // deleted by KVOpenBookCard.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("CardToolBar"));
    FToolBar->setIconSize(QSize(16, 16));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FActCopy = FToolBar->addAction(KVToolIcon(mtiCopy, QStyle::SP_FileDialogNewFolder), QStringLiteral("Копия"));
    FActSave = FToolBar->addAction(KVToolIcon(mtiSave, QStyle::SP_DialogSaveButton), QStringLiteral("Сохранить"));
    FActSaveClose = FToolBar->addAction(KVToolIcon(mtiSaveClose, QStyle::SP_DialogApplyButton),
                                        QStringLiteral("Сохр. и закр."));
    FActClose = FToolBar->addAction(KVToolIcon(mtiCancel, QStyle::SP_DialogCloseButton), QStringLiteral("Закрыть"));
    FToolBar->addSeparator();
    FActInfo = FToolBar->addAction(KVToolIcon(mtiInfo, QStyle::SP_MessageBoxInformation), QStringLiteral("Инфо"));
    FActCopy->setToolTip(QStringLiteral("Создать копию записи"));
    FActSave->setToolTip(QStringLiteral("Сохранить"));
    FActSaveClose->setToolTip(QStringLiteral("Сохранить и закрыть"));
    FActClose->setToolTip(QStringLiteral("Закрыть без сохранения"));
    FActInfo->setToolTip(QStringLiteral("Подробная информация о записи"));
    FActSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+S works only while the focus is inside this card, so several open cards do not compete
    // for the shortcut.
    FActSave->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(FActCopy, &QAction::triggered, this, &TfrmBookEdit::CopyCard);
    connect(FActSave, &QAction::triggered, this, &TfrmBookEdit::SaveItem);
    // A failed save leaves the card open with the user's changes.
    connect(FActSaveClose, &QAction::triggered, this, [this] {
        if (SaveItem())
            ForciblyCloseItem();
    });
    connect(FActClose, &QAction::triggered, this, &TfrmBookEdit::ForciblyCloseItem);
    connect(FActInfo, &QAction::triggered, this, &TfrmBookEdit::ItemInfo);
    layout->addWidget(FToolBar);

    FBodyLayout = new QVBoxLayout;
    FBodyLayout->setContentsMargins(9, 9, 9, 9);
    layout->addLayout(FBodyLayout, 1);

    auto *help = new QAction(QStringLiteral("Помощь по карточке"), this);
    connect(help, &QAction::triggered, this, [this] { KVShowHelpTopic(CardHelpTopic()); });
    addAction(help);
    // The help action is reached through the card's context menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool TfrmBookEdit::DataBaseReadOnly() const
{
    const TdmMain &dm = FHost.Dm();
    return dm.Options().ReadOnlyInForce || dm.GetCurrentDBReadOnly();
}

bool TfrmBookEdit::RecordReadOnly() const
{
    // Local records and new records are editable once the database is writable and the record is
    // not frozen. A catalogue record with DBId 0 needs option BLIMod; one from another database
    // needs NSIMod. Example: current database 5, record DBId 3, NSIMod off: read-only.
    if (DataBaseReadOnly() || RecordFrozen())
        return true;
    if (KeyKind() != bkkCatalogue || Id() == 0)
        return false;
    const TdmMain &dm = FHost.Dm();
    if (DBId() == 0 && !dm.Options().BLIMod)
        return true;
    return DBId() != dm.GetCurrentDBId() && !dm.Options().NSIMod;
}

bool TfrmBookEdit::Init(quint32 ADBId, quint32 AId, bool ACreateCopyFlag)
{
    // Init(3, 42, true) gives NewRecord(0, 0) and then LoadRecord(3, 42), so Id() stays 0 and the
    // save inserts. Init(3, 42, false) gives NewRecord(3, 42); Init(3, 0, …) gives NewRecord(0,
    // 0).
    const bool copy = AId != 0 && ACreateCopyFlag;
    // A copy is a new record read from its source; otherwise the record
    // keeps the key it is edited under.
    NewRecord(copy || AId == 0 ? 0 : ADBId, copy ? 0 : AId);
    if (AId != 0 && LoadRecord(ADBId, AId) != brDone) {
        FHost.Messages().ShowMessage(KeyKind() == bkkLocal ? KVBookText::LocalNotFound(AId)
                                                           : KVBookText::NotFound(ADBId, AId),
                                     mtError, mbOK);
        return false;
    }
    // Only a stored record being edited has a stored version to compare against when saving.
    if (!copy && AId != 0)
        RememberStoredUpdated();
    FReadOnly = RecordReadOnly();
    // FLoading makes InputChanged ignore the changes that ShowRecord and PresetNewName cause, so a
    // freshly opened card is not marked modified.
    FLoading = true;
    SetInputsReadOnly(FReadOnly);
    ShowRecord();
    if (Id() != 0) {
        FCardName = RecordCardName();
    } else {
        FCardName = NewCardName();
        if (!copy)
            PresetNewName(FCardName);
    }
    FLoading = false;
    FModifedData = false;
    // Copy ignores the ownership rules of RecordReadOnly, so a record from another database can
    // still be copied into a new one.
    FActCopy->setEnabled(Id() != 0 && !DataBaseReadOnly() && !RecordFrozen());
    FActSave->setEnabled(!FReadOnly);
    FActSaveClose->setEnabled(!FReadOnly);
    FActInfo->setEnabled(Id() != 0 && bool(KVBookServices().ItemInfo));
    UpdateCaption();
    // The card opens wide enough to show its whole tool bar.
    const int toolBarWidth = FToolBar->sizeHint().width();
    if (width() < toolBarWidth)
        resize(toolBarWidth, height());
    return true;
}

void TfrmBookEdit::UnInit()
{
    FUnInitDone = true;
}

void TfrmBookEdit::InputChanged()
{
    // Only the first change after a load or save updates the caption.
    if (FLoading || FModifedData)
        return;
    FModifedData = true;
    UpdateCaption();
}

void TfrmBookEdit::WatchInput(QWidget *AInput)
{
    AInput->installEventFilter(this);
}

bool TfrmBookEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers().testFlag(Qt::ControlModifier)) {
            // The handled key is not passed on, so the input does not also see the Enter.
            KVCloseWindowFrame(this);
            return true;
        }
    }
    return TKVDataWindow::eventFilter(AWatched, AEvent);
}

void TfrmBookEdit::UpdateCaption()
{
    QString caption = FCardName;
    // A modified card shows " *" instead of the read-only mark.
    if (FModifedData)
        caption += QStringLiteral(" *");
    else if (FReadOnly)
        caption += KVBookText::ReadOnlyMark();
    setWindowTitle(caption);
    FHost.ChildCaptionChanged(this);
}

bool TfrmBookEdit::CheckData()
{
    // DataBaseReadOnly is asked again here, not only taken from Init.
    if (FReadOnly || DataBaseReadOnly())
        return false;
    // Text typed into a choice field is a record only once it took one.
    if (!KVSettleChoiceTyping(this))
        return false;
    if (!CheckInputs())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    // A stored record keeps its creation moment and takes now as its update. A new record takes
    // now as its creation and no update moment.
    if (Id() != 0)
        TakeInputs(RecordCreated(), now);
    else
        TakeInputs(now, QDateTime());
    return true;
}

bool TfrmBookEdit::SaveItem()
{
    if (!CheckData())
        return false;
    const bool stored = Id() != 0;
    if (stored && !ConfirmOverwrite()) {
        // The card keeps the user's changes for another try.
        FModifedData = true;
        UpdateCaption();
        return false;
    }
    const bool ok = stored ? UpdateData() : InsertData();
    if (ok) {
        RememberStoredUpdated();
        FCardName = RecordCardName();
        FModifedData = false;
        // A new record's card now stands for the stored record.
        FHost.Registry().Register(CardKey(), this);
        RefreshRB();
    } else {
        // Marking a failed save as modified makes closing still ask about the changes.
        FModifedData = true;
    }
    // Copy and Info are enabled only after a save that succeeded.
    FActCopy->setEnabled(ok);
    FActInfo->setEnabled(ok && bool(KVBookServices().ItemInfo));
    UpdateCaption();
    if (ok)
        RecordSaved();
    return ok;
}

void TfrmBookEdit::RememberStoredUpdated()
{
    FStoredUpdatedKnown = false;
    // Without a table or a stored record, FStoredUpdatedKnown stays false and ConfirmOverwrite
    // never asks; a failed reading below also leaves it false.
    if (RecordTable().isEmpty() || Id() == 0)
        return;
    QDateTime updated;
    if (KVReadRecordUpdated(FHost.Dm(), KeyKind(), RecordTable(), DBId(), Id(), updated) == brDone) {
        FStoredUpdated = updated;
        FStoredUpdatedKnown = true;
    }
}

bool TfrmBookEdit::ConfirmOverwrite()
{
    if (!FStoredUpdatedKnown)
        return true;
    QDateTime updated;
    // A record deleted meanwhile is left to the save, which says so; a
    // failed reading (already shown) stops the save, which could not tell
    // whether it overwrites another's change.
    const TKVBookResult read = KVReadRecordUpdated(FHost.Dm(), KeyKind(), RecordTable(), DBId(), Id(), updated);
    if (read == brFailed)
        return false;
    if (read != brDone)
        return true;
    // Example: the card read 10:00:00 and another seat saved at 10:05:00. The moments differ, so
    // the user is asked, and anything but Yes stops the save.
    if (updated == FStoredUpdated)
        return true;
    if (FHost.Messages().ShowMessage(OverwriteQuestion(updated), mtConfirmation, TKVButtons(mbYes) | mbNo) != mbYes)
        return false;
    return true;
}

QString TfrmBookEdit::OverwriteQuestion(const QDateTime &AStoredUpdated) const
{
    // The default wording does not depend on the moment.
    Q_UNUSED(AStoredUpdated)
    return KVBookText::ChangedByOther();
}

bool TfrmBookEdit::ReloadRecord()
{
    // A new record or a failed reading leaves the card unchanged.
    if (Id() == 0 || LoadRecord(DBId(), Id()) != brDone)
        return false;
    RememberStoredUpdated();
    // Loading is bracketed as in Init, so showing the record again does not mark it modified.
    FLoading = true;
    ShowRecord();
    FCardName = RecordCardName();
    FLoading = false;
    FModifedData = false;
    UpdateCaption();
    return true;
}

void TfrmBookEdit::RefreshRB()
{
    KVNotifyBookLists(FHost, BookKind(), DBId(), Id(), iatChange);
}

void TfrmBookEdit::ItemInfo()
{
    if (Id() != 0 && KVBookServices().ItemInfo)
        KVBookServices().ItemInfo(FHost, BookKind(), DBId(), Id());
}

void TfrmBookEdit::CopyCard()
{
    // A new record has nothing to copy from.
    if (Id() == 0 || DataBaseReadOnly())
        return;
    OpenCard(DBId(), Id(), true);
}

TKVWindowKey TfrmBookEdit::CardKey() const
{
    TKVWindowKey key;
    key.Kind = CardKind();
    if (Id() == 0)
        key.Owner = QStringLiteral("new:%1").arg(quintptr(this));
    else if (KeyKind() == bkkCatalogue)
        key.Owner = TKVWindowKey::CatalogueOwner(DBId(), Id());
    else
        key.Owner = TKVWindowKey::LocalOwner(Id());
    return key;
}

bool TfrmBookEdit::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    // A local record matches on Id alone; a new card depends on no record.
    return ABookKind == BookKind() && Id() != 0 && Id() == AId && (KeyKind() == bkkLocal || DBId() == ADBId);
}

void TfrmBookEdit::closeEvent(QCloseEvent *AEvent)
{
    if (!ForcedClose() && FModifedData) {
        const int answer = FHost.Messages().ShowMessage(KVBookText::SaveQuestion(), mtConfirmation,
                                                        TKVButtons(mbYes) | mbNo | mbCancel);
        // Cancel or a closed question keeps the card open; Yes closes it only when the save
        // succeeds; No closes it and drops the changes.
        if (answer == mbCancel || answer == mbNone || (answer == mbYes && !SaveItem())) {
            AEvent->ignore();
            return;
        }
    }
    // UnInit runs only once, even if it was called before closing.
    if (!FUnInitDone)
        UnInit();
    AEvent->accept();
}

TfrmBookEdit *KVOpenBookCard(TKVBookHost &AHost, const QString &ACardKind, TKVBookKeyKind AKeyKind, quint32 ADBId,
                             quint32 AId, bool ACreateCopyFlag, const std::function<TfrmBookEdit *()> &ACreate)
{
    TKVWindowRegistry &registry = AHost.Registry();
    // Only a card editing a stored record is reused; a new card or a copy always gets a fresh
    // window. If the window found is not a TfrmBookEdit, qobject_cast answers nullptr.
    if (AId != 0 && !ACreateCopyFlag) {
        TKVWindowKey key;
        key.Kind = ACardKind;
        key.Owner = AKeyKind == bkkCatalogue ? TKVWindowKey::CatalogueOwner(ADBId, AId)
                                             : TKVWindowKey::LocalOwner(AId);
        if (QWidget *open = registry.Activate(key))
            return qobject_cast<TfrmBookEdit *>(open);
    }
    TfrmBookEdit *card = ACreate();
    // Init has already shown the not-found message.
    if (!card->Init(ADBId, AId, ACreateCopyFlag)) {
        delete card;
        return nullptr;
    }
    // The card is registered before it is shown, so a second open of the same record finds it.
    registry.Register(card->CardKey(), card);
    AHost.ShowChild(card);
    return card;
}
