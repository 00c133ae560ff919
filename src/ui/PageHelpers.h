#pragma once
// The small widget helpers every page uses: path texts between Qt and the file system, hints,
// command buttons and the one file dialog (path boxes: PathBox.h).
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <functional>
#include <string>

namespace tabrelo {

// A path as the file system spells it, for showing, and back.
QString ShownPath(const std::string& path);
std::string NativePath(const QString& path);

// A balloon hint, shown for ten seconds.
void SetHint(QWidget* widget, const QString& hint);

// A push button named `name` that Enter in a text box never presses.
QPushButton* CommandButton(const char* name, const char* caption, QStyle::StandardPixmap icon,
                           QWidget* parent);

// What a page asks the file dialog for.
struct PathQuestion {
    QString title;
    bool folder = false;  // a folder, else an existing file
    QString directory;    // where the dialog opens
    QString file;         // the file selected at first (files only)
    QStringList filters;  // name filters (files only)
};

// The chosen file or folder; empty when the dialog was cancelled.
QString AskForPath(QWidget* parent, const PathQuestion& question);

// The one dialog seam of all pages: while set, AskForPath shows no dialog and returns what
// `answer` says. An empty function brings the real dialog back.
using PathAnswer = std::function<QString(const PathQuestion&)>;
void SetPathAnswerForTests(PathAnswer answer);

}  // namespace tabrelo
