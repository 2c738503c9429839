#pragma once

#include <QString>
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;

// A field whose value is chosen in a select dialog: a read-only text with a
// "..." button beside it. The button and Enter in the field choose, Del in
// the field clears. The field shows what the dialog's caller puts in it.
struct TKVPickField
{
    QLineEdit *Edit = nullptr;
    QToolButton *Button = nullptr;
    QHBoxLayout *Row = nullptr;
};

// AName names the edit (AName + "Edit") and the button (AName + "Button");
// AWhat completes the tool tips ("выбрать " + AWhat).
TKVPickField KVMakePickField(QWidget *AParent, const QString &AName, const QString &AWhat,
                             std::function<void()> AChoose, std::function<void()> AClear);
