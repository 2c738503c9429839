/*
 * Builds the pick field declared beside it: a read-only line edit and a tool button laid side by
 * side in a horizontal row, both wired to the caller's choose callback. A key filter owned by the
 * edit turns an unmodified or keypad Enter into choose and Del into clear, and swallows those
 * keys. Every other key reaches the edit as usual. The returned row has no parent, so the caller
 * must add it to a layout.
 */
#include "stock/StockInputs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Enter chooses, Del clears; other keys go to the field.
class TPickKeys : public QObject
{
public:
    TPickKeys(QObject *AParent, std::function<void()> AChoose, std::function<void()> AClear)
        : QObject(AParent), FChoose(std::move(AChoose)), FClear(std::move(AClear))
    {
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(AEvent);
            // A key pressed with any other modifier, such as Ctrl+Enter or Shift+Del, passes on to
            // the edit unchanged.
            if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
                if (key->key() == Qt::Key_Delete) {
                    FClear();
                    return true;
                }
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    FChoose();
                    return true;
                }
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FChoose;
    std::function<void()> FClear;
};

} // namespace

TKVPickField KVMakePickField(QWidget *AParent, const QString &AName, const QString &AWhat,
                             std::function<void()> AChoose, std::function<void()> AClear)
{
    TKVPickField field;
    field.Edit = new QLineEdit(AParent);
    field.Edit->setObjectName(AName + QStringLiteral("Edit"));
    field.Edit->setReadOnly(true);
    field.Edit->setToolTip(QStringLiteral("Enter — выбрать %1, Del — убрать").arg(AWhat));
    // The filter is parented to the edit and is deleted with it. AChoose is copied here rather
    // than moved, because the button below needs it too.
    field.Edit->installEventFilter(new TPickKeys(field.Edit, AChoose, std::move(AClear)));
    field.Button = new QToolButton(AParent);
    field.Button->setObjectName(AName + QStringLiteral("Button"));
    field.Button->setText(QStringLiteral("..."));
    field.Button->setToolTip(QStringLiteral("Выбрать %1").arg(AWhat));
    // The lambda holds its own copy of AChoose. Using the button as context ends the connection
    // when the button is destroyed.
    QObject::connect(field.Button, &QToolButton::clicked, field.Button, [AChoose] { AChoose(); });
    field.Row = new QHBoxLayout;
    field.Row->setSpacing(4);
    field.Row->addWidget(field.Edit, 1);
    field.Row->addWidget(field.Button);
    return field;
}
