/*
 * Helpers shared by the pages: paths cross between the file system's bytes and QString through
 * Qt's file-name encoding, and hints and command buttons get one common setup. AskForPath picks a
 * file or folder, but first checks a test answer that SetPathAnswerForTests sets, so tests never
 * see a dialog.
 */
#include "ui/PageHelpers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace tabrelo {

namespace {

constexpr int HintMilliseconds = 10000;

// Built on first use, so static initialisation order does not matter; AskForPath reads it and
// SetPathAnswerForTests replaces it.
PathAnswer& AnswerForTests() {
    static PathAnswer answer;
    return answer;
}

}  // namespace

QString ShownPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setToolTipDuration(HintMilliseconds);
}

QPushButton* CommandButton(const char* name, const char* caption, QStyle::StandardPixmap icon,
                           QWidget* parent) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QString AskForPath(QWidget* parent, const PathQuestion& question) {
    // An empty std::function converts to false, so the real dialog runs.
    if (AnswerForTests()) return AnswerForTests()(question);
    if (question.folder) return QFileDialog::getExistingDirectory(parent, question.title, question.directory);
    QFileDialog dialog(parent, question.title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Hidden files are added to the dialog's default listing rather than replacing it.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    dialog.setNameFilters(question.filters);
    dialog.setDirectory(question.directory);
    dialog.selectFile(question.file);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void SetPathAnswerForTests(PathAnswer answer) { AnswerForTests() = std::move(answer); }

}  // namespace tabrelo
