#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TdmMain;

// The window "Как использовать программу?": four pages that greet the user
// of a freshly started or created database and lead to the first steps,
// the options and the help (welcome, first steps, setup, information),
// "Далее" to the next page ("Закрыть" on the last), and the check box "Больше не показывать это окно", which shows the
// option DisableMaster and sets it when the window closes. A tool window of
// the main window: a new one each time, kept open when the database is
// disconnected. Ctrl+Enter closes it.
class TfrmTutopial : public QWidget
{
    Q_OBJECT
public:
    enum TPage : int { tpWelcome = 0, tpFirstSteps = 1, tpSetup = 2, tpInformation = 3 };

    // AOpenSetup opens the options dialog; AOpenWindow the window a link of
    // the first steps names by its key ("Classes", "ElementTypes",
    // "Storages", "ElementAvail", "Projects", "Deficit").
    TfrmTutopial(TdmMain &ADM, std::function<void()> AOpenSetup,
                 std::function<void(const QString &)> AOpenWindow = {}, QWidget *AParent = nullptr);

    int CurrentPage() const;
    QString TitleText() const;
    QPushButton *NextButton() const { return FNextButton; }
    QCheckBox *DisableCheckBox() const { return FDisableCheckBox; }
    // The link labels, by their keys: those of the first steps, "FirstStepsHelp",
    // "SetupHelp", "Setup", "Help", "Forum".
    QLabel *Link(const QString &AKey) const;
    void ShowPage(int APage);

public slots:
    void NextButtonClick();
    // Carries out the link with the key.
    void LinkActivated(const QString &AKey);

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    QWidget *NewPage(const QString &AText, const QList<QPair<QString, QString>> &ALinks, int ASpacing = 8);

    TdmMain &FDM;
    std::function<void()> FOpenSetup;
    std::function<void(const QString &)> FOpenWindow;
    QLabel *FTitleLabel;
    QStackedWidget *FPages;
    QPushButton *FNextButton;
    QCheckBox *FDisableCheckBox;
};
