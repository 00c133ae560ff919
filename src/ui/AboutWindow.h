#pragma once
// The About window: product name, version, a short description, a link to the program's own help
// page and a mail link. It closes on a click anywhere outside its links, on any key and on its
// close button.
#include <QDialog>
#include <string>

#include "ui/UrlOpener.h"

class QIcon;

namespace tabrelo {

class Dialogs;

// What the window shows and opens. The mail addresses come from the settings file, so nothing
// about who runs an installation is built into the program.
struct AboutContent {
    QString versionText;
    QUrl homePage;
    QString shownMail;     // caption of the mail link
    QString supportMail;   // where the mail goes
    QString settingsFile;  // the settings file in use and why it was chosen
};

// Section and keys of the mail addresses in the settings file.
inline constexpr const char* AboutSection = "About";
inline constexpr const char* ShownMailKey = "MailShown";
inline constexpr const char* SupportMailKey = "MailSupport";

// The help page in the program folder and the two addresses of the settings file; an empty
// support address falls back to the shown one, and an empty shown address to the support one.
AboutContent ReadAboutContent(const std::string& versionText, const std::string& exeDir,
                              const std::string& iniPath);

// "mailto:" + address + "?subject=" (an empty subject).
QUrl MailToUrl(const QString& address);

// The glyph of the banner button that opens the window: a white "i" in a round badge.
QIcon AboutButtonIcon(int side);

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const AboutContent& content, UrlOpener opener, Dialogs& dialogs, QWidget* parent = nullptr);

    void RzURLLabel1Click();
    void RzURLLabel2Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makePanel();
    QWidget* makeTitleRow(QWidget* panel);
    QWidget* makeFacts(QWidget* panel);

    AboutContent content_;
    UrlOpener opener_;
    Dialogs& dialogs_;
};

}  // namespace tabrelo
