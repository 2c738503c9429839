/*
 * Builds the notes book: a list frame backed by TKVNoteBookData, and the book window that holds
 * it. The frame renames the tooltips of the standard book actions, matching them by caption, and
 * installs a delegate that reserves marker room before notes without a marker. Opening a card from
 * the list goes through KVOpenNoteCard. Both open functions do nothing without a database
 * connection and route through the host's window and card registry.
 */
#include "stock/frmNote.h"

#include "books/BookHost.h"
#include "core/dmMain.h"
#include "stock/core/NoteBook.h"
#include "stock/frmNoteEdit.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeView>

namespace {

// Keeps the room of the marker before a note without one, so that the
// first lines of all notes start in one column.
class TNoteMarkerRoomDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only column 0 items that have no icon of their own get the transparent square. The static
    // icon is built once and shared by every delegate instance.
    void initStyleOption(QStyleOptionViewItem *AOption, const QModelIndex &AIndex) const override
    {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        if (AIndex.column() != 0 || AOption->features.testFlag(QStyleOptionViewItem::HasDecoration))
            return;
        static const QIcon blank = [] {
            QPixmap pixmap(KVImageTileSize, KVImageTileSize);
            pixmap.fill(Qt::transparent);
            return QIcon(pixmap);
        }();
        AOption->features |= QStyleOptionViewItem::HasDecoration;
        AOption->icon = blank;
        AOption->decorationSize = QSize(KVImageTileSize, KVImageTileSize);
    }
};

} // namespace

T_frmNote::T_frmNote(TKVBookHost &AHost, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVNoteBookData>(), AParent)
{
    // The buttons say what they do to a note.
    const QList<QPair<QString, QString>> tips = {
        {QStringLiteral("Добавить"), QStringLiteral("Добавить заметку")},
        {QStringLiteral("Копия"), QStringLiteral("Создать копию заметки")},
        {QStringLiteral("Изменить"), QStringLiteral("Изменить заметку")},
        {QStringLiteral("Удалить"), QStringLiteral("Удалить заметку")},
        {QStringLiteral("Обновить"), QStringLiteral("Обновить список заметок")},
    };
    // Matching is by exact caption text; an action whose caption is not in the table keeps its
    // tooltip.
    for (QAction *action : ToolBar()->actions()) {
        for (const auto &tip : tips) {
            if (action->text() == tip.first)
                action->setToolTip(tip.second);
        }
    }
    // The delegate is parented to the view, so it is deleted along with it.
    ListView()->setItemDelegate(new TNoteMarkerRoomDelegate(ListView()));
}

TKVNoteBookData &T_frmNote::NoteData() const
{
    // The cast holds because the constructor always passes a TKVNoteBookData to the base frame.
    return static_cast<TKVNoteBookData &>(Data());
}

void T_frmNote::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // Notes are local records, so the DB id plays no part; the card is opened with DB id 0.
    Q_UNUSED(ADBId)
    KVOpenNoteCard(Host(), AId, ACopy);
}

TfrmNote::TfrmNote(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBook(new T_frmNote(AHost), AParent)
{
}

T_frmNote *TfrmNote::NoteFrame() const
{
    return static_cast<T_frmNote *>(Frame());
}

QWidget *KVOpenReferenceBook_Notes(TKVBookHost &AHost)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // The key carries only the kind, so there is at most one notes window.
    TKVWindowKey key;
    key.Kind = KVNoteWindowKind();
    return KVOpenBookWindow(AHost, key, [&AHost] { return new TfrmNote(AHost); });
}

TfrmBookEdit *KVOpenNoteCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // Notes are local (bkkLocal, DB id 0). The factory supplies a new TfrmNoteEdit when a card has
    // to be made.
    return KVOpenBookCard(AHost, KVNoteCardKind(), bkkLocal, 0, AId, ACreateCopyFlag,
                          [&AHost] { return new TfrmNoteEdit(AHost); });
}
